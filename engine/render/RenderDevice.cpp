/*
 * Records a frame of quads as vertices, indices and commands, then decides how much of it has to
 * reach the output. Callers go through Begin, then Quad, Rect, Line and SetClip, then End; Flush
 * turns the indices added since runStart_ into one command. End compares frame_ with sent_, leaves
 * the drawing to Send or DrawRegion, and swaps the two frames so that the next comparison is
 * against what the output now shows. TextureFor creates and refreshes textures at drawing time, so
 * a recorded frame holds keys rather than texture pointers.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>

#include "engine/render/Font.h"
#include "engine/render/Sprites.h"
#include "engine/render/SurfaceBlit.h"

namespace eng {

// Send and DrawRegion pass the recorded Vertex array to SDL through a reinterpret_cast, so the
// layouts must agree: position, four colour bytes and texture coordinates, 8 + 4 + 8 = 20 bytes.
static_assert(sizeof(SDL_Vertex) == 20, "vertex layout");

// redrawn() hands out rows of four ints to be read as SDL_Rect, which must therefore have no
// padding.
static_assert(sizeof(SDL_Rect) == 4 * sizeof(int), "rectangle layout");

RenderDevice::RenderDevice(SDL_Renderer* r, SDL_Surface* target) : r_(r), target_(target) {
    for (Frame* f : {&frame_, &sent_}) {
        // Room for 1024 quads at four vertices and six indices each; a larger frame makes the
        // vectors grow.
        f->verts.reserve(4096);
        f->indices.reserve(6144);
        f->cmds.reserve(256);
    }
    scratchIdx_.reserve(6144);
    SDL_RendererInfo info{};
    if (r_) {
        SDL_GetRendererOutputSize(r_, &w_, &h_);
        software_ = SDL_GetRendererInfo(r_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    }
    // An unset variable keeps the default, "0" turns partial redraw off, and any other value turns
    // it on.
    if (const char* v = std::getenv("TARVO_PARTIAL_REDRAW")) partialOn_ = std::strcmp(v, "0") != 0;
}

// Looked up again for each frame sent, because SDL can hand out a new surface after a window is
// resized; End compares the pointer with lastTarget_ to notice that.
SDL_Surface* RenderDevice::Target() const {
    if (!software_) return nullptr;
    if (target_) return target_;
    SDL_Window* w = SDL_RenderGetWindow(r_);
    return w ? SDL_GetWindowSurface(w) : nullptr;
}

RenderDevice::~RenderDevice() { DropTextures(); }

// The renderer must still be alive here, since SDL frees a renderer's textures along with it. The
// opacity results go too, as they describe the same sprites; the vectors fill again on demand.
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
        // Recorded frames hold texture indices, not pixels, so a frame equal to sent_ could still
        // look different now.
        mustSend_ = true;
    }
    quads_ = 0;
    hasCurrent_ = false;
    runStart_ = 0;
    // Read again for every frame, so a resized output makes frame_ differ from sent_ and leads to
    // a full redraw.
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

// A page without an entry in pageVersion_ has not been uploaded yet and counts as changed.
bool RenderDevice::TexturesChanged() const {
    // Glyph pages grow in place; sprite textures only change with the generation (checked in Begin).
    for (const Cmd& c : frame_.cmds)
        if (!c.clip && c.tex.kind == TexKey::Glyphs &&
            (c.tex.index >= pageVersion_.size() || pageVersion_[c.tex.index] != Fonts::PageVersion(c.tex.index)))
            return true;
    return false;
}

bool RenderDevice::End() {
    // Closes the last run; without it the quads since the last texture or clip change would have
    // no command and would not be drawn.
    Flush();
    dirtyCount_ = 0;
    // Must be asked before drawing: TextureFor stores the new page version as it uploads, and
    // after that the change can no longer be seen.
    const bool texturesChanged = TexturesChanged();
    if (!mustSend_ && !texturesChanged && frame_ == sent_) return false;
    SDL_Surface* dst = Target();
    // Direct drawing writes to the surface's memory in output coordinates, hence four-byte pixels,
    // no locking and equal sizes.
    ownBlits_ = dst && dst->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(dst) && dst->w == w_ && dst->h == h_;
    dirtyCount_ = 0;
    // A partial redraw builds on the pixels already in dst, so they must be the picture of sent_
    // on the same surface. FindDirty stands last because it compares the quads and fills dirty_,
    // which is wasted work if another condition fails.
    const bool partial = partialOn_ && ownBlits_ && dst == lastTarget_ && !mustSend_ && !texturesChanged && FindDirty();
    if (partial && dirtyCount_ == 0) {  // only quads outside the output changed
        // The picture stays as it is, but the vertices differ, so the new frame becomes the
        // reference for the next comparison.
        std::swap(frame_, sent_);
        return false;
    }
    // FindDirty can give up with rectangles already collected; a count of zero makes the code
    // below draw the whole output.
    if (!partial) dirtyCount_ = 0;
    if (ownBlits_) {
        drawCalls_ = 0;
        if (dirtyCount_ == 0) {
            const int whole[4] = {0, 0, w_, h_};
            DrawRegion(dst, whole);
        }
        for (int i = 0; i < dirtyCount_; ++i) DrawRegion(dst, dirty_[i]);
    } else {
        Send();
    }
    lastTarget_ = dst;
    mustSend_ = false;
    // This also hands the older frame's vectors to the next Begin, which clears them but keeps
    // their capacity.
    std::swap(frame_, sent_);
    return true;
}

namespace {
struct IBox {
    int x0, y0, x1, y1;
};

// Every pixel a quad can touch, with a pixel to spare for SDL's rounding.
template <class V>
IBox Bounds(const V* v) {
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].x);
        y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x);
        y1 = std::max(y1, v[i].y);
    }
    auto lo = [](float f) { return f > -1e8f ? int(std::floor(f)) - 1 : -100000000; };
    auto hi = [](float f) { return f < 1e8f ? int(std::ceil(f)) + 2 : 100000000; };
    return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

// Strict comparisons suit half-open boxes: a box ending at x 10 and a rectangle starting at x 10
// share no pixel.
bool Overlaps(const IBox& b, const int* r) { return b.x0 < r[0] + r[2] && b.x1 > r[0] && b.y0 < r[1] + r[3] && b.y1 > r[1]; }
}  // namespace

// Keeps dirty_ as at most kMaxDirty rectangles inside the output that neither overlap nor touch,
// so no pixel is redrawn for two of them. The half-open box is cut to the output first and ignored
// when nothing is left.
void RenderDevice::AddDirty(int x0, int y0, int x1, int y1) {
    if (dirtyCount_ < 0) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w_);
    y1 = std::min(y1, h_);
    if (x1 <= x0 || y1 <= y0) return;
    // Grows the new rectangle over rectangle i and drops i from the list.
    auto absorb = [&](int i) {
        int* r = dirty_[i];
        x0 = std::min(x0, r[0]);
        y0 = std::min(y0, r[1]);
        x1 = std::max(x1, r[0] + r[2]);
        y1 = std::max(y1, r[1] + r[3]);
        std::copy(dirty_[dirtyCount_ - 1], dirty_[dirtyCount_ - 1] + 4, r);
        --dirtyCount_;
    };
    // Merge with every rectangle it touches (the union grows, so look again).
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < dirtyCount_; ++i) {
            const int* r = dirty_[i];
            // Equality counts as touching: spans 0 to 10 and 10 to 20 join into 0 to 20.
            if (x0 <= r[0] + r[2] && x1 >= r[0] && y0 <= r[1] + r[3] && y1 >= r[1]) {
                absorb(i);
                merged = true;
                break;
            }
        }
    }
    if (dirtyCount_ == kMaxDirty) {
        // Too many: join it to the one whose union grows least.
        int best = 0;
        long long bestGrowth = -1;
        for (int i = 0; i < dirtyCount_; ++i) {
            const int* r = dirty_[i];
            const long long ux0 = std::min(x0, r[0]), uy0 = std::min(y0, r[1]);
            const long long ux1 = std::max(x1, r[0] + r[2]), uy1 = std::max(y1, r[1] + r[3]);
            // For a new 10x10 rectangle at (0, 0) and a stored one at (20, 0) the union is 30x10,
            // so the growth is 300 - 100 = 200.
            const long long growth = (ux1 - ux0) * (uy1 - uy0) - (long long)r[2] * r[3];
            if (bestGrowth < 0 || growth < bestGrowth) {
                bestGrowth = growth;
                best = i;
            }
        }
        absorb(best);
        // The joined rectangle may now touch others, so it goes through the merging again. A slot
        // has just been freed, so the second call cannot find the list full.
        AddDirty(x0, y0, x1, y1);
        return;
    }
    int* r = dirty_[dirtyCount_++];
    r[0] = x0;
    r[1] = y0;
    r[2] = x1 - x0;
    r[3] = y1 - y0;
}

// Compares quads at equal positions in the two vertex arrays, which needs equal commands and quad
// counts. The indices themselves need no comparison: Quad writes the same six-index pattern for
// every quad, so equal sizes mean equal indices. An opaque sprite fading from alpha 255 to 254
// changes its command's opaque flag and so gets a full redraw.
bool RenderDevice::FindDirty() {
    dirtyCount_ = 0;
    const Frame& a = frame_;
    const Frame& b = sent_;
    if (a.w != b.w || a.h != b.h || std::memcmp(a.clear, b.clear, 3) != 0 || a.verts.size() != b.verts.size() ||
        a.indices.size() != b.indices.size() || !(a.cmds == b.cmds))
        return false;
    const size_t quads = a.verts.size() / 4;
    for (size_t q = 0; q < quads; ++q) {
        const Vertex* va = &a.verts[q * 4];
        const Vertex* vb = &b.verts[q * 4];
        if (std::equal(va, va + 4, vb)) continue;
        const IBox na = Bounds(va), ob = Bounds(vb);
        // The new place must be drawn and the old one cleared. A quad that changed just its colour
        // adds the same box twice, and AddDirty merges the two.
        AddDirty(na.x0, na.y0, na.x1, na.y1);
        AddDirty(ob.x0, ob.y0, ob.x1, ob.y1);
    }
    // The rectangles are disjoint, so the sum counts no pixel twice. For an 800x600 output the
    // limit is 240000 pixels.
    long long area = 0;
    for (int i = 0; i < dirtyCount_; ++i) area += (long long)dirty_[i][2] * dirty_[i][3];
    // Past half the output, one full redraw is cheaper than clipping everything several times.
    return area * 2 <= (long long)w_ * h_;
}

SDL_Surface* RenderDevice::SourceSurface(TexKey k) const {
    if (k.kind == TexKey::Sprite) return Sprites::Surface(k.index);
    if (k.kind == TexKey::Glyphs) return Fonts::PageSurface(k.index);
    return nullptr;
}

namespace {
// What SDL's software renderer makes of one quad of SDL_RenderGeometry when the quad is an upright
// rectangle of one colour with the texture the right way round: the copy it sends (source and whole-
// pixel destination), as SDL_SW_RenderGeometryRaw, SDL_RenderCopyF and its software queue compute
// them. False when SDL draws the quad any other way.
template <class V>
bool UprightCopy(const V* v, int texw, int texh, int outw, int outh, SDL_Rect& s, SDL_Rect& d, SDL_Color& col) {
    // SDL pairs the triangles (b, b+1, b+2) and (b, b+2, b+3); it looks at the second.
    const int k[3] = {0, 2, 3};
    const int prev[3] = {0, 1, 2};
    const float x0 = v[k[0]].x, y0 = v[k[0]].y, x1 = v[k[1]].x, y1 = v[k[1]].y, x2 = v[k[2]].x, y2 = v[k[2]].y;
    int A, B, C, C2;
    if (x0 <= x1 && y0 <= y1) A = (x0 <= x2 && y0 <= y2) ? k[0] : k[2];
    else A = (x1 <= x2 && y1 <= y2) ? k[1] : k[2];
    if (x0 >= x1 && y0 >= y1) B = (x0 >= x2 && y0 >= y2) ? k[0] : k[2];
    else B = (x1 >= x2 && y1 >= y2) ? k[1] : k[2];
    C = (k[0] != A && k[0] != B) ? k[0] : (k[1] != A && k[1] != B) ? k[1] : k[2];
    C2 = (prev[0] != A && prev[0] != B) ? prev[0] : (prev[1] != A && prev[1] != B) ? prev[1] : prev[2];
    const float ax = v[A].x, ay = v[A].y, bx = v[B].x, by = v[B].y;
    // Both remaining corners must take x from A and y from B or the other way round; a rotated or
    // skewed quad fails here.
    for (int c : {C, C2}) {
        const float cx = v[c].x, cy = v[c].y;
        if (!((ax == cx && by == cy) || (ay == cy && bx == cx))) return false;
    }
    auto colour = [&](int i) {
        uint32_t c;
        std::memcpy(&c, &v[i].r, 4);
        return c;
    };
    // A tint that differs between corners cannot be expressed as one copy with one colour.
    if (!(colour(A) == colour(B) && colour(A) == colour(C) && colour(A) == colour(C2))) return false;
    // Texel positions are truncated, and the size is measured from the truncated start: on a
    // texture 10 texels wide, u from 0.25 to 0.75 gives x = 2 and w = int(7.5 - 2) = 5.
    s.x = int(v[A].u * float(texw));
    s.y = int(v[A].v * float(texh));
    s.w = int(v[B].u * float(texw) - float(s.x));
    s.h = int(v[B].v * float(texh) - float(s.y));
    if (s.w <= 0 || s.h <= 0) return false;  // nothing, a flat fill or a flipped copy: SDL's own way
    const SDL_FRect df{ax, ay, bx - ax, by - ay};
    const SDL_Rect whole{0, 0, texw, texh};
    const SDL_FRect view{0, 0, float(outw), float(outh)};
    const SDL_Rect asked = s;
    // Trims the source to the texture but leaves the destination whole.
    if (!SDL_IntersectRect(&asked, &whole, &s) || !SDL_HasIntersectionF(&df, &view)) return false;
    d = {int(df.x), int(df.y), int(df.w), int(df.h)};
    col = {v[0].r, v[0].g, v[0].b, v[0].a};
    return true;
}
}  // namespace

// Repaints one rectangle: clears it, then walks the commands in order and gives the quads that
// reach it to SDL or to BlitScaledPart. End calls it once per dirty rectangle, or once for the
// whole output.
void RenderDevice::DrawRegion(SDL_Surface* dst, const int* rect) {
    const SDL_Rect region{rect[0], rect[1], rect[2], rect[3]};
    // SDL queues its drawing, so anything pending must land before this function writes to the
    // surface itself.
    SDL_RenderFlush(r_);
    SDL_SetClipRect(dst, nullptr);  // SDL leaves its last clip on the surface; the clear ignores clips
    SDL_FillRect(dst, &region, SDL_MapRGBA(dst->format, frame_.clear[0], frame_.clear[1], frame_.clear[2], 255));
    if (int(scratchCols_.size()) < dst->w) scratchCols_.resize(size_t(dst->w));
    const bool whole = region.x == 0 && region.y == 0 && region.w == dst->w && region.h == dst->h;
    const SDL_Rect view{0, 0, dst->w, dst->h};
    SDL_Rect game{0, 0, -1, -1};  // the frame's clip; w -1 for none
    SDL_Rect sdlClip = region;    // what SDL clips its own drawing to
    SDL_Rect blitClip = view;     // the clip SDL's scaled blit would have seen in a full redraw
    auto applyClip = [&]() {
        if (game.w < 0) {
            sdlClip = region;
            blitClip = view;
        } else {
            // When the clip misses the region, an explicit empty rectangle takes the place of the
            // failed intersection, so the quads under that clip stay hidden.
            if (!SDL_IntersectRect(&game, &region, &sdlClip)) sdlClip = {game.x, game.y, 0, 0};
            if (!SDL_IntersectRect(&game, &view, &blitClip)) blitClip = {0, 0, 0, 0};
        }
        // In a partial redraw the region remains SDL's clip even when the frame has none, which
        // keeps SDL from drawing over pixels that are to stay.
        SDL_RenderSetClipRect(r_, whole && game.w < 0 ? nullptr : &sdlClip);
    };
    applyClip();
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, frame_.clear[0], frame_.clear[1], frame_.clear[2], 255);
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(frame_.verts.data());
    const int nverts = int(frame_.verts.size());
    for (const Cmd& c : frame_.cmds) {
        if (c.clip) {
            game = {c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
            if (c.rect[2] < 0) game = {0, 0, -1, -1};
            applyClip();
            continue;
        }
        SDL_Texture* t = c.tex.kind == TexKey::None ? nullptr : TextureFor(c.tex);
        // A null texture is normal for a flat colour; for the other kinds it means the texture
        // could not be had, and the command is skipped.
        if (c.tex.kind != TexKey::None && !t) continue;
        if (!t) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        else SDL_SetTextureBlendMode(t, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Surface* src = t ? SourceSurface(c.tex) : nullptr;
        const bool canBlit = src && ScaledBlitSupports(src, dst) && src->w > 0 && src->h > 0;
        scratchIdx_.clear();
        bool drew = false;
        // Sends the quads gathered so far. The indices count from the start of the frame's vertex
        // array, so a subset can be drawn without copying vertices.
        auto sendScratch = [&]() {
            if (scratchIdx_.empty()) return;
            SDL_RenderGeometry(r_, t, verts, nverts, scratchIdx_.data(), int(scratchIdx_.size()));
            scratchIdx_.clear();
        };
        // Six indices make one quad, and Quad writes its first vertex first, so the index at i
        // leads to all four corners.
        for (int i = c.first, end = c.first + c.count; i < end; i += 6) {
            const int b = frame_.indices[size_t(i)];
            const Vertex* v = &frame_.verts[size_t(b)];
            if (!whole && !Overlaps(Bounds(v), rect)) continue;
            drew = true;
            SDL_Rect s, d;
            SDL_Color col;
            // A 16x16 source drawn at 32x32 is taken here; at 16x16 it is left to SDL, as is a
            // copy reaching past the output.
            if (canBlit && UprightCopy(v, src->w, src->h, dst->w, dst->h, s, d, col) && (s.w != d.w || s.h != d.h) &&
                d.w > 0 && d.h > 0 && d.x >= 0 && d.y >= 0 && d.x + d.w <= dst->w && d.y + d.h <= dst->h) {
                // A scaled copy inside the output: drawn here, exactly, instead of by SDL.
                sendScratch();
                SDL_RenderFlush(r_);
                ScaledBlit sb;
                sb.src = {s.x, s.y, s.w, s.h};
                sb.dst = {d.x, d.y, d.w, d.h};
                // blitClip leaves the region out, and the region goes in as a separate argument,
                // so the copy is described exactly as in a full redraw.
                sb.clip = {blitClip.x, blitClip.y, blitClip.w, blitClip.h};
                sb.r = col.r;
                sb.g = col.g;
                sb.b = col.b;
                sb.a = col.a;
                sb.blend = !c.opaque;
                if (blitClip.w > 0 && blitClip.h > 0)
                    BlitScaledPart(src, dst, sb, {region.x, region.y, region.w, region.h}, scratchCols_.data());
                continue;
            }
            scratchIdx_.insert(scratchIdx_.end(), frame_.indices.begin() + i, frame_.indices.begin() + i + 6);
        }
        sendScratch();
        // A command counts once per region, however many SDL calls or blits it took, and not at
        // all when its quads miss the region.
        if (drew) ++drawCalls_;
    }
}

void RenderDevice::Send() {
    drawCalls_ = 0;
    // SDL keeps its clip between frames, so the previous frame's last one would cut the quads
    // recorded before this frame's first clip command.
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

// Returns the cached texture for a key, creating it on first use, or nullptr. A failed creation
// leaves the slot null, so the next use tries again. The cache owns the textures, and callers must
// not destroy them.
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
        // Both vectors grow together, so this one bounds check covers the version as well.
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
            // Version 0 stands for nothing uploaded, so a page at any other version is copied in
            // below.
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
    // rows fits a quad whose first edge is horizontal, cols one whose first edge is vertical, as
    // after a quarter turn.
    const bool rows = same(q[0].y, q[1].y) && same(q[2].y, q[3].y) && same(q[1].x, q[2].x) && same(q[3].x, q[0].x);
    const bool cols = same(q[0].x, q[1].x) && same(q[2].x, q[3].x) && same(q[1].y, q[2].y) && same(q[3].y, q[0].y);
    if (!rows && !cols) return false;
    Vec2 mn = q[0], mx = q[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, q[i].x), std::min(mn.y, q[i].y)};
        mx = {std::max(mx.x, q[i].x), std::max(mx.y, q[i].y)};
    }
    if (mx.x - mn.x < 1 || mx.y - mn.y < 1) return false;  // a hairline would round away
    // Halves go up for both signs, 10.5 to 11 and -0.5 to 0, so equal edges land on the same
    // pixel. A side at least one pixel long cannot shrink to nothing.
    for (int i = 0; i < 4; ++i) q[i] = {std::floor(q[i].x + 0.5f), std::floor(q[i].y + 0.5f)};
    return true;
}
}  // namespace

bool RenderDevice::SpriteOpaque(uint32_t index) {
    if (index >= spriteOpaque_.size()) spriteOpaque_.resize(index + 1, 0);
    uint8_t& known = spriteOpaque_[index];
    if (!known) {
        // Set before the scan, so a missing surface, another pixel format or a failed lock counts
        // as not opaque and is not tried again until DropTextures.
        known = 2;
        if (SDL_Surface* s = Sprites::Surface(index); s && s->format->format == SDL_PIXELFORMAT_RGBA32 && SDL_LockSurface(s) == 0) {
            bool opaque = true;
            for (int y = 0; y < s->h && opaque; ++y) {
                // Rows lie pitch bytes apart, which can be more than w * 4. In RGBA32 the alpha is
                // the fourth byte of a pixel on any machine.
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
        // Flush stamps its command with current_ and currentOpaque_, so it has to run before they
        // change.
        Flush();
        current_ = tex;
        currentOpaque_ = opaque;
        hasCurrent_ = true;
    }
    // Tested after rounding to a byte: a tint alpha of 0.001 gives int(0.255 + 0.5) = 0 and adds
    // no vertices.
    if (a == 0) return;
    // Upright quads go to whole pixels: neighbours sharing a fractional edge (tiles, the pieces of a
    // sliced image) then meet exactly instead of leaving a one-pixel gap between them.
    Vec2 q[4] = {p[0], p[1], p[2], p[3]};
    if (SnapUpright(q)) p = q;
    auto& verts = frame_.verts;
    // The second quad has base 4: vertices 4 to 7 and indices 4, 5, 6, 4, 6, 7. FindDirty,
    // DrawRegion and UprightCopy rely on this fixed pattern.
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
    // The default key means no texture, so the tint alone gives the colour.
    Quad({}, p, {}, c);
}

void RenderDevice::Line(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = b - a;
    float len = d.Magnitude();
    // A line without length has no direction, and the division below would be by zero.
    if (len <= 0) return;
    // n is perpendicular to the line and half its width long: from (0, 0) to (10, 0) with width 2
    // it is (0, 1), so the quad spans y -1 to 1.
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    Vec2 p[4] = {a + n, b + n, b - n, a - n};
    Quad({}, p, {}, c);
}

void RenderDevice::SetClip(const int* xywh) {
    // Quads recorded so far belong to the old clip, so their run is closed first.
    Flush();
    Cmd c;
    c.clip = true;
    if (!xywh) {
        c.rect[2] = -1;  // no clip
    } else {
        c.rect[0] = xywh[0];
        c.rect[1] = xywh[1];
        // Negative sizes become 0, an empty clip, because a width of -1 is reserved for no clip.
        c.rect[2] = xywh[2] > 0 ? xywh[2] : 0;
        c.rect[3] = xywh[3] > 0 ? xywh[3] : 0;
    }
    frame_.cmds.push_back(c);
}

// An empty run adds no command, so calling this twice does no harm. current_ stays set, so quads
// of the same texture after a SetClip simply continue in a new run.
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
