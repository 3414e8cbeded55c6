#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "engine/render/Font.h"
#include "engine/render/Sprites.h"

namespace eng {

static_assert(sizeof(SDL_Vertex) == 20, "vertex layout");

RenderDevice::RenderDevice(SDL_Renderer* r) : r_(r) {
    for (Frame* f : {&frame_, &sent_}) {
        f->verts.reserve(4096);
        f->indices.reserve(6144);
        f->cmds.reserve(256);
    }
    if (r_) SDL_GetRendererOutputSize(r_, &w_, &h_);
}

RenderDevice::~RenderDevice() { DropTextures(); }

void RenderDevice::DropTextures() {
    for (SDL_Texture* t : spriteTex_)
        if (t) SDL_DestroyTexture(t);
    for (SDL_Texture* t : pageTex_)
        if (t) SDL_DestroyTexture(t);
    spriteTex_.clear();
    spriteOpaque_.clear();
    pageTex_.clear();
    pageVersion_.clear();
}

void RenderDevice::Begin(Color clear) {
    if (seenSprites_ != Sprites::generation() || seenGlyphs_ != Fonts::atlasGeneration()) {
        // Sources were replaced: rebuild textures lazily.
        DropTextures();
        seenSprites_ = Sprites::generation();
        seenGlyphs_ = Fonts::atlasGeneration();
        mustSend_ = true;
    }
    quads_ = 0;
    hasCurrent_ = false;
    runStart_ = 0;
    SDL_GetRendererOutputSize(r_, &w_, &h_);
    frame_.w = w_;
    frame_.h = h_;
    frame_.clear[0] = ColorByte(clear.r);
    frame_.clear[1] = ColorByte(clear.g);
    frame_.clear[2] = ColorByte(clear.b);
    frame_.cmds.clear();
    frame_.verts.clear();
    frame_.indices.clear();
}

bool RenderDevice::TexturesChanged() const {
    // Glyph pages grow in place; sprite textures only change with the generation (checked in Begin).
    for (const Cmd& c : frame_.cmds)
        if (!c.clip && c.tex.kind == TexKey::Glyphs &&
            (c.tex.index >= pageVersion_.size() || pageVersion_[c.tex.index] != Fonts::PageVersion(c.tex.index)))
            return true;
    return false;
}

bool RenderDevice::End() {
    Flush();
    if (!mustSend_ && frame_ == sent_ && !TexturesChanged()) return false;
    Send();
    mustSend_ = false;
    std::swap(frame_, sent_);
    return true;
}

void RenderDevice::Send() {
    drawCalls_ = 0;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, frame_.clear[0], frame_.clear[1], frame_.clear[2], 255);
    SDL_RenderClear(r_);
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(frame_.verts.data());
    const int nverts = int(frame_.verts.size());
    for (const Cmd& c : frame_.cmds) {
        if (c.clip) {
            SDL_Rect rc{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
            SDL_RenderSetClipRect(r_, c.rect[2] < 0 ? nullptr : &rc);
            continue;
        }
        SDL_Texture* t = c.tex.kind == TexKey::None ? nullptr : TextureFor(c.tex);
        if (c.tex.kind != TexKey::None && !t) continue;
        if (!t) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        else SDL_SetTextureBlendMode(t, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, t, verts, nverts, frame_.indices.data() + c.first, c.count);
        ++drawCalls_;
    }
}

SDL_Texture* RenderDevice::TextureFor(TexKey k) {
    if (k.kind == TexKey::Sprite) {
        if (k.index >= spriteTex_.size()) spriteTex_.resize(k.index + 1, nullptr);
        SDL_Texture*& t = spriteTex_[k.index];
        if (!t) {
            if (SDL_Surface* s = Sprites::Surface(k.index)) {
                t = SDL_CreateTextureFromSurface(r_, s);
                if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
        }
        return t;
    }
    if (k.kind == TexKey::Glyphs) {
        if (k.index >= pageTex_.size()) {
            pageTex_.resize(k.index + 1, nullptr);
            pageVersion_.resize(k.index + 1, 0);
        }
        SDL_Texture*& t = pageTex_[k.index];
        SDL_Surface* s = Fonts::PageSurface(k.index);
        if (!s) return nullptr;
        if (!t) {
            t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
            if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            pageVersion_[k.index] = 0;
        }
        uint64_t v = Fonts::PageVersion(k.index);
        if (t && pageVersion_[k.index] != v) {
            SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
            pageVersion_[k.index] = v;
        }
        return t;
    }
    return nullptr;
}

namespace {
// Rounds the corners of an axis-aligned quad (either way round, within a hundredth of a pixel) that
// is at least a pixel wide and high; anything else is left as it is.
bool SnapUpright(Vec2 q[4]) {
    constexpr float kTol = 0.01f;
    auto same = [](float a, float b) { return std::fabs(a - b) < kTol; };
    const bool rows = same(q[0].y, q[1].y) && same(q[2].y, q[3].y) && same(q[1].x, q[2].x) && same(q[3].x, q[0].x);
    const bool cols = same(q[0].x, q[1].x) && same(q[2].x, q[3].x) && same(q[1].y, q[2].y) && same(q[3].y, q[0].y);
    if (!rows && !cols) return false;
    Vec2 mn = q[0], mx = q[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, q[i].x), std::min(mn.y, q[i].y)};
        mx = {std::max(mx.x, q[i].x), std::max(mx.y, q[i].y)};
    }
    if (mx.x - mn.x < 1 || mx.y - mn.y < 1) return false;  // a hairline would round away
    for (int i = 0; i < 4; ++i) q[i] = {std::floor(q[i].x + 0.5f), std::floor(q[i].y + 0.5f)};
    return true;
}
}  // namespace

bool RenderDevice::SpriteOpaque(uint32_t index) {
    if (index >= spriteOpaque_.size()) spriteOpaque_.resize(index + 1, 0);
    uint8_t& known = spriteOpaque_[index];
    if (!known) {
        known = 2;
        if (SDL_Surface* s = Sprites::Surface(index); s && s->format->format == SDL_PIXELFORMAT_RGBA32 && SDL_LockSurface(s) == 0) {
            bool opaque = true;
            for (int y = 0; y < s->h && opaque; ++y) {
                const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
                for (int x = 0; x < s->w; ++x)
                    if (row[x * 4 + 3] != 255) {
                        opaque = false;
                        break;
                    }
            }
            SDL_UnlockSurface(s);
            if (opaque) known = 1;
        }
    }
    return known == 1;
}

void RenderDevice::Quad(TexKey tex, const Vec2 p[4], QuadUV uv, Color tint) {
    uint8_t r = ColorByte(tint.r), g = ColorByte(tint.g), b = ColorByte(tint.b), a = ColorByte(tint.a);
    // Opaque pixels drawn at full alpha replace what is below: blending them costs for nothing.
    const bool opaque = a == 255 && tex.kind == TexKey::Sprite && SpriteOpaque(tex.index);
    if (!hasCurrent_ || !(tex == current_) || opaque != currentOpaque_) {
        Flush();
        current_ = tex;
        currentOpaque_ = opaque;
        hasCurrent_ = true;
    }
    if (a == 0) return;
    // Upright quads go to whole pixels: neighbours sharing a fractional edge (tiles, the pieces of a
    // sliced image) then meet exactly instead of leaving a one-pixel gap between them.
    Vec2 q[4] = {p[0], p[1], p[2], p[3]};
    if (SnapUpright(q)) p = q;
    auto& verts = frame_.verts;
    int base = int(verts.size());
    verts.push_back({p[0].x, p[0].y, r, g, b, a, uv.u0, uv.v0});
    verts.push_back({p[1].x, p[1].y, r, g, b, a, uv.u1, uv.v0});
    verts.push_back({p[2].x, p[2].y, r, g, b, a, uv.u1, uv.v1});
    verts.push_back({p[3].x, p[3].y, r, g, b, a, uv.u0, uv.v1});
    frame_.indices.insert(frame_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++quads_;
}

void RenderDevice::Rect(Vec2 mn, Vec2 mx, Color c) {
    Vec2 p[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    Quad({}, p, {}, c);
}

void RenderDevice::Line(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = b - a;
    float len = d.Magnitude();
    if (len <= 0) return;
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    Vec2 p[4] = {a + n, b + n, b - n, a - n};
    Quad({}, p, {}, c);
}

void RenderDevice::SetClip(const int* xywh) {
    Flush();
    Cmd c;
    c.clip = true;
    if (!xywh) {
        c.rect[2] = -1;  // no clip
    } else {
        c.rect[0] = xywh[0];
        c.rect[1] = xywh[1];
        c.rect[2] = xywh[2] > 0 ? xywh[2] : 0;
        c.rect[3] = xywh[3] > 0 ? xywh[3] : 0;
    }
    frame_.cmds.push_back(c);
}

void RenderDevice::Flush() {
    const int end = int(frame_.indices.size());
    if (end == runStart_) return;
    Cmd c;
    c.tex = current_;
    c.opaque = currentOpaque_;
    c.first = runStart_;
    c.count = end - runStart_;
    frame_.cmds.push_back(c);
    runStart_ = end;
}

}  // namespace eng
