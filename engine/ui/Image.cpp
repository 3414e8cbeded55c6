/*
 * Draws UI pictures as textured quads laid out in the rect's local units. Draw takes one of three
 * paths: a flat quad when no sprite is found, a nine-patch for sliced sprites, or a single quad
 * that may be fitted to the sprite's aspect and then cut by the fill amount. They all end in
 * DrawLocalQuad, which maps the corners to the screen. The sprite name goes through the lookup on
 * each draw, so the setters just store the name.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/reflect/Register.h"
#include "engine/render/Sprites.h"
#include "engine/ui/EventSystem.h"

namespace eng {

// A subclass with its own OnEnable has to call this one too, or enabling it will not plug the
// event system in.
void Graphic::OnEnable() { UIEventSystem::Ensure(); }

void DrawLocalQuad(RenderDevice& dev, TexKey tex, const Affine2& m, float x0, float y0, float x1, float y1, QuadUV uv, Color c) {
    // Corners run top-left, top-right, bottom-right, bottom-left with local y up, so u0/v0 of the
    // UVs belong to the top-left corner.
    Vec2 p[4] = {m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0}), m.Apply({x0, y0})};
    dev.Quad(tex, p, uv, c);
}

const SpriteInfo* Image::spriteInfo() { return lookup_.Get(sprite); }

void Image::SetNativeSize() {
    const SpriteInfo* sp = spriteInfo();
    RectTransform* rt = rectTransform();
    if (!sp || !rt) return;
    // With both anchors on one point the anchor span is zero and sizeDelta is the whole size; over
    // stretched anchors the sprite size would be added to the span.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {float(sp->width), float(sp->height)};
}

void Image::Draw(const UIDrawContext& ctx, const RectState& s) {
    RenderDevice& dev = *ctx.device;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    UIRect r = s.rect();
    const SpriteInfo* sp = spriteInfo();
    if (!sp) {
        DrawLocalQuad(dev, {}, s.toScreen, r.x, r.y, r.x + r.width, r.y + r.height, {}, c);
        return;
    }
    TexKey tex{TexKey::Sprite, sp->texture};
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // A sliced image whose sprite has no border, or is missing, falls through to the single quad
    // below, where preserveAspect applies.
    if (type == ImageType::Sliced && sp->hasBorder() && !sp->missing) {
        float W = float(sp->width), H = float(sp->height);
        float bl = sp->border[0], bb = sp->border[1], br = sp->border[2], bt = sp->border[3];
        // Borders shrink together when the rect is smaller than they are.
        float kx = (bl + br) > r.width && (bl + br) > 0 ? r.width / (bl + br) : 1;
        // Borders of 30 + 30 in a rect 40 high give ky = 40 / 60, so each is drawn 20 high and the
        // middle row vanishes.
        float ky = (bb + bt) > r.height && (bb + bt) > 0 ? r.height / (bb + bt) : 1;
        float xs[4] = {x0, x0 + bl * kx, x1 - br * kx, x1};
        float ys[4] = {y0, y0 + bb * ky, y1 - bt * ky, y1};
        // The texture cuts use the unshrunk borders, so a shrunken border shows its full art
        // squeezed. A sprite 100 wide with borders of 20 is cut at 0, 0.2, 0.8 and 1.
        float us[4] = {0, bl / W, 1 - br / W, 1};
        float vs[4] = {1, 1 - bb / H, bt / H, 0};  // texture v grows downward
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // A side without a border, or a middle squeezed to nothing, leaves an empty cell.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                DrawLocalQuad(dev, tex, s.toScreen, xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j + 1], us[i + 1], vs[j]}, c);
            }
        return;
    }
    QuadUV uv;
    if (preserveAspect && sp->width > 0 && sp->height > 0 && r.width > 0 && r.height > 0) {
        float aspect = float(sp->width) / float(sp->height);
        // A square sprite in a 200 x 100 rect has ratio 2 > 1, so w = 100; the pivot shares out
        // the spare 100, 50 on each side at pivot 0.5.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            x0 = r.x + (r.width - w) * s.pivot.x;
            x1 = x0 + w;
        } else {
            float h = r.width / aspect;
            y0 = r.y + (r.height - h) * s.pivot.y;
            y1 = y0 + h;
        }
    }
    // Position and UV are cut by the same fraction, so the fill uncovers the picture instead of
    // squashing it. It works on the quad already fitted to the aspect.
    if (type == ImageType::Filled) {
        float f = Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 0) {
                x1 = x0 + (x1 - x0) * f;
                uv.u1 = f;
            } else {
                x0 = x1 - (x1 - x0) * f;
                uv.u0 = 1 - f;
            }
        } else {
            if (fillOrigin == 0) {
                y1 = y0 + (y1 - y0) * f;
                // Texture v grows downward, so filling a quarter from the bottom shows v from 0.75
                // to 1.
                uv.v0 = 1 - f;
            } else {
                y0 = y1 - (y1 - y0) * f;
                uv.v1 = f;
            }
        }
    }
    DrawLocalQuad(dev, tex, s.toScreen, x0, y0, x1, y1, uv, c);
}

TARVO_REGISTER(RegisterImage) {
    // These numbers must follow the order of the enumerators in Image.h.
    RegisterEnum<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
    RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}});
    TypeBuilder<Graphic>("Graphic")
        .Doc("Base of drawn UI elements.")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    TypeBuilder<Image>("Image")
        .Base<Graphic>()
        .Doc("UI picture: sprite (or flat colour), simple / 9-sliced / filled.")
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Method<&Image::SetSprite>("SetSprite")
        .Method<&Image::SetFillAmount>("SetFillAmount")
        .Method<&Image::SetNativeSize>("SetNativeSize");
}

}  // namespace eng
