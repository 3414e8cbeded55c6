/*
 * Turns a sprite name and an object's pose into one textured quad for the renderer. Emit looks up
 * the sprite, places its rectangle around the pivot, applies flips, poses the corners on screen
 * and drops quads that are out of view before filling in sort key, texture and color. The
 * registration at the end exposes the drawable types and their fields by name.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/reflect/Register.h"
#include "engine/render/Sprites.h"

namespace eng {

const SpriteInfo* SpriteRenderer::spriteInfo() { return lookup_.Get(sprite); }

// Uses absolute scale, so a mirrored object still has a positive size. Rotation is not considered,
// and without a sprite the size is zero.
Vec2 SpriteRenderer::worldSize() {
    const SpriteInfo* sp = spriteInfo();
    if (!sp) return {};
    Vec3 s = transform()->lossyScale();
    Vec2 u = sp->sizeInUnits();
    return {u.x * std::fabs(s.x), u.y * std::fabs(s.y)};
}

// Emits a sprite quad with corners in local units (x0..x1, y0..y1), posed in the world.
void EmitSpriteQuad(const WorldView& view, WorldQuad& q, Vec3 pos, float rotZ, Vec2 scale, float x0, float x1, float y0, float y1) {
    float r = rotZ * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    // Corners go round the rectangle from (x0, y1). Scale is applied before rotation, so it
    // stretches along the sprite's own axes.
    Vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (int i = 0; i < 4; ++i) {
        float lx = local[i].x * scale.x, ly = local[i].y * scale.y;
        q.p[i] = view.ToScreen({pos.x + c * lx - s * ly, pos.y + s * lx + c * ly, 0});
    }
}

// True only if all four corners lie beyond the same edge. A rotated quad just off a corner of the
// screen may pass and be drawn unseen, but a visible one is not dropped.
static bool Outside(const WorldView& v, const Vec2 p[4]) {
    float w = v.halfW * 2, h = v.halfH * 2;
    bool left = true, right = true, up = true, down = true;
    for (int i = 0; i < 4; ++i) {
        left &= p[i].x < 0;
        right &= p[i].x > w;
        up &= p[i].y < 0;
        down &= p[i].y > h;
    }
    return left || right || up || down;
}

void SpriteRenderer::Emit(const WorldView& view, std::vector<WorldQuad>& out) {
    const SpriteInfo* sp = spriteInfo();
    if (!sp) return;
    Vec3 pos;
    float rot;
    Vec2 scale;
    WorldPose(pos, rot, scale);
    Vec2 size = sp->sizeInUnits();
    // The pivot is a fraction of the size and lands on the object's position: size 2x1 with pivot
    // (0.5, 0) spans x from -1 to 1 and y from 0 to 1.
    float x0 = -sp->pivot.x * size.x, x1 = (1 - sp->pivot.x) * size.x;
    float y0 = -sp->pivot.y * size.y, y1 = (1 - sp->pivot.y) * size.y;
    WorldQuad q;
    QuadUV uv;
    // Swapping u mirrors the image; negating and swapping the extents mirrors the rectangle about
    // the pivot. With width 2 and pivot.x 0.25, -0.5..1.5 becomes -1.5..0.5.
    if (flipX) {
        std::swap(uv.u0, uv.u1);
        float a = -x1, b = -x0;
        x0 = a;
        x1 = b;
    }
    if (flipY) {
        std::swap(uv.v0, uv.v1);
        float a = -y1, b = -y0;
        y0 = a;
        y1 = b;
    }
    EmitSpriteQuad(view, q, pos, rot, scale, x0, x1, y0, y1);
    if (Outside(view, q.p)) return;
    SortKey(q);
    q.tex = {TexKey::Sprite, sp->texture};
    q.uv = uv;
    q.color = color;
    out.push_back(q);
}

// Names given here are strings of their own: Renderable is registered as "Renderer", and renaming
// a C++ member does not change its registered name.
TARVO_REGISTER(RegisterSpriteRenderer) {
    TypeBuilder<Renderable>("Renderer")
        .Doc("Base of world drawables: sorting layer and order.")
        .Field("sortingLayerName", &Renderable::sortingLayerName)
        .Field("sortingOrder", &Renderable::sortingOrder);
    TypeBuilder<SpriteRenderer>("SpriteRenderer")
        .Base<Renderable>()
        .Doc("Draws a sprite (a PNG by resource name, 128 px per unit) with tint and flips.")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Method<&SpriteRenderer::SetSprite>("SetSprite")
        .Method<&SpriteRenderer::SetFlipX>("SetFlipX")
        .Method<&SpriteRenderer::SetFlipY>("SetFlipY");
    TypeBuilder<SortingGroup>("SortingGroup")
        .Doc("Sorts the drawables below it as one item.")
        .Field("sortingLayerName", &SortingGroup::sortingLayerName)
        .Field("sortingOrder", &SortingGroup::sortingOrder)
        .Method<&SortingGroup::SetSortingOrder>("SetSortingOrder");
}

}  // namespace eng
