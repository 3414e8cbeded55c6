#include "engine/render/SurfaceBlit.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

namespace eng {
namespace {

bool Intersect(BlitRect a, BlitRect b, BlitRect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0 || x1 <= x0 || y1 <= y0) {
        out.w = out.h = 0;
        return false;
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool Plain32(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && !f->palette &&
           (f->Amask == 0 || f->Aloss == 0);
}

// One axis of SDL's clipping of a scaled blit: the source span cut to the picture, then the
// destination span (in the clip's coordinates) cut to the clip, each cut carried over by the scale.
void ClipAxis(double& s0, double& s1, double& d0, double& d1, int srcLen, int clipPos, int clipLen, double scale) {
    if (s0 < 0) {
        d0 -= s0 * scale;
        s0 = 0;
    }
    if (s1 > srcLen) {
        d1 -= (s1 - srcLen) * scale;
        s1 = srcLen;
    }
    d0 -= clipPos;
    d1 -= clipPos;
    if (d0 < 0) {
        s0 -= d0 / scale;
        d0 = 0;
    }
    if (d1 > clipLen) {
        s1 -= (d1 - clipLen) / scale;
        d1 = clipLen;
    }
    d0 += clipPos;
    d1 += clipPos;
}

// Where the clipped copy lands and what it samples: SDL's rounding of a scaled blit against a clip.
bool FinalRects(const SDL_Surface* src, const ScaledBlit& b, BlitRect& fs, BlitRect& fd) {
    const int sw = b.src.w, sh = b.src.h, dw = b.dst.w, dh = b.dst.h;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
    double dx0 = b.dst.x, dy0 = b.dst.y, dx1 = dx0 + dw, dy1 = dy0 + dh;
    double sx0 = b.src.x, sy0 = b.src.y, sx1 = sx0 + sw, sy1 = sy0 + sh;
    const BlitRect& c = b.clip;
    ClipAxis(sx0, sx1, dx0, dx1, src->w, c.x, c.w, double(dw) / sw);
    ClipAxis(sy0, sy1, dy0, dy1, src->h, c.y, c.h, double(dh) / sh);
    fs = {int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
    fd = {int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
    Intersect({0, 0, src->w, src->h}, fs, fs);
    Intersect(c, fd, fd);
    if (fd.w == 0 || fd.h == 0 || fs.w <= 0 || fs.h <= 0) return false;
    return fs.w <= 65535 && fs.h <= 65535 && fd.w <= 65535 && fd.h <= 65535;
}

struct Channels {
    int r, g, b, a;  // shifts
    bool alpha;
    uint32_t rgbMask;
};

Channels ChannelsOf(const SDL_PixelFormat* f) {
    return {f->Rshift, f->Gshift, f->Bshift, f->Ashift, f->Amask != 0, f->Rmask | f->Gmask | f->Bmask};
}

// The channel layout of the usual formats known when compiling, so the shifts are constants.
template <int R, int G, int B, int A, bool Alpha>
struct Fixed {
    static constexpr int r = R, g = G, b = B, a = A;
    static constexpr bool alpha = Alpha;
    static constexpr uint32_t rgbMask = (255u << R) | (255u << G) | (255u << B);
};
using Abgr8888 = Fixed<0, 8, 16, 24, true>;  // SDL_PIXELFORMAT_RGBA32 here: bytes R, G, B, A
using Xrgb8888 = Fixed<16, 8, 0, 24, false>; // SDL_PIXELFORMAT_RGB888, an X11 framebuffer's

struct Rows {
    const SDL_Surface* src;
    SDL_Surface* dst;
    BlitRect part;  // destination pixels drawn
    int fdy, fsy, incy, j0;
    const int* xs;
    uint32_t mr, mg, mb, ma;
    bool modColor, modAlpha, blend, sameFormat;
};

template <class S, class D>
void DrawRows(const Rows& w, S s, D d) {
    // Locals: the stores into the rows could alias the fields of `w` as far as the compiler knows.
    const int* xs = w.xs;
    const int n = w.part.w;
    const bool blend = w.blend, modColor = w.modColor, modAlpha = w.modAlpha;
    const uint32_t mr = w.mr, mg = w.mg, mb = w.mb, ma = w.ma;
    for (int j = w.j0, jend = j + w.part.h; j < jend; ++j) {
        const int sy = w.fsy + int((uint32_t(w.incy / 2) + uint32_t(j) * uint32_t(w.incy)) >> 16);
        const uint32_t* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(w.src->pixels) + size_t(sy) * size_t(w.src->pitch));
        uint32_t* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(w.dst->pixels) + size_t(w.fdy + j) * size_t(w.dst->pitch)) + w.part.x;
        if (!blend && !modColor && !modAlpha && w.sameFormat) {
            for (int i = 0; i < n; ++i) drow[i] = srow[xs[i]];
            continue;
        }
        if (!modColor && !modAlpha) {
            // The common cases without modulation: a copy, or a blend that is a copy where the source
            // is opaque and nothing where it is clear.
            for (int i = 0; i < n; ++i) {
                const uint32_t p = srow[xs[i]];
                const uint32_t sa = (p >> s.a) & 255;
                if (blend && sa != 255) {
                    const uint32_t q = drow[i];
                    if (sa == 0) {
                        if (!d.alpha) drow[i] = q & d.rgbMask;
                        continue;
                    }
                    const uint32_t k = 255 - sa;
                    const uint32_t dr = ((p >> s.r) & 255) * sa / 255 + k * ((q >> d.r) & 255) / 255;
                    const uint32_t dg = ((p >> s.g) & 255) * sa / 255 + k * ((q >> d.g) & 255) / 255;
                    const uint32_t db = ((p >> s.b) & 255) * sa / 255 + k * ((q >> d.b) & 255) / 255;
                    const uint32_t da = d.alpha ? sa + k * ((q >> d.a) & 255) / 255 : 0;
                    drow[i] = (dr << d.r) | (dg << d.g) | (db << d.b) | (d.alpha ? da << d.a : 0);
                    continue;
                }
                drow[i] = (((p >> s.r) & 255) << d.r) | (((p >> s.g) & 255) << d.g) | (((p >> s.b) & 255) << d.b) |
                          (d.alpha ? sa << d.a : 0);
            }
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t p = srow[xs[i]];
            uint32_t sr = (p >> s.r) & 255, sg = (p >> s.g) & 255, sb = (p >> s.b) & 255, sa = (p >> s.a) & 255;
            if (modColor) {
                sr = sr * mr / 255;
                sg = sg * mg / 255;
                sb = sb * mb / 255;
            }
            if (modAlpha) sa = sa * ma / 255;
            uint32_t dr, dg, db, da;
            if (blend) {
                const uint32_t q = drow[i];
                if (sa == 0) {
                    if (!d.alpha) drow[i] = q & d.rgbMask;
                    continue;
                }
                dr = (q >> d.r) & 255;
                dg = (q >> d.g) & 255;
                db = (q >> d.b) & 255;
                da = d.alpha ? (q >> d.a) & 255 : 255;
                if (sa < 255) {
                    sr = sr * sa / 255;
                    sg = sg * sa / 255;
                    sb = sb * sa / 255;
                }
                const uint32_t k = 255 - sa;
                dr = sr + k * dr / 255;
                dg = sg + k * dg / 255;
                db = sb + k * db / 255;
                da = sa + k * da / 255;
            } else {
                dr = sr;
                dg = sg;
                db = sb;
                da = sa;
            }
            drow[i] = (dr << d.r) | (dg << d.g) | (db << d.b) | (d.alpha ? da << d.a : 0);
        }
    }
}

}  // namespace

bool ScaledBlitSupports(const SDL_Surface* src, const SDL_Surface* dst) {
    return src && dst && src->format->Amask != 0 && Plain32(src->format) && Plain32(dst->format) && !SDL_MUSTLOCK(src) &&
           !SDL_MUSTLOCK(dst);
}

// The per-pixel arithmetic is that of SDL's generic scaled blitters (the same in its generated and
// its slow ones): modulate, premultiply when blending, then src + (255 - srcA) * dst / 255 with
// integer division; a destination without alpha gets its unused byte cleared.
void BlitScaledPart(const SDL_Surface* src, SDL_Surface* dst, const ScaledBlit& b, BlitRect only, int* xs) {
    BlitRect fs, fd;
    if (!FinalRects(src, b, fs, fd)) return;
    BlitRect part;
    if (!Intersect(fd, only, part)) return;
    const int incx = (fs.w << 16) / fd.w, incy = (fs.h << 16) / fd.h;
    const int cx0 = part.x - fd.x, cx1 = cx0 + part.w;
    for (int i = cx0; i < cx1; ++i) xs[i - cx0] = fs.x + int((uint32_t(incx / 2) + uint32_t(i) * uint32_t(incx)) >> 16);
    Rows w;
    w.src = src;
    w.dst = dst;
    w.part = part;
    w.fdy = fd.y;
    w.fsy = fs.y;
    w.incy = incy;
    w.j0 = part.y - fd.y;
    w.xs = xs;
    w.mr = b.r;
    w.mg = b.g;
    w.mb = b.b;
    w.ma = b.a;
    w.modColor = (b.r & b.g & b.b) != 255;
    w.modAlpha = b.a != 255;
    w.blend = b.blend;
    w.sameFormat = src->format->format == dst->format->format;
    const uint32_t sf = src->format->format, df = dst->format->format;
    if (sf == SDL_PIXELFORMAT_ABGR8888 && df == SDL_PIXELFORMAT_RGB888) DrawRows(w, Abgr8888{}, Xrgb8888{});
    else if (sf == SDL_PIXELFORMAT_ABGR8888 && df == SDL_PIXELFORMAT_ABGR8888) DrawRows(w, Abgr8888{}, Abgr8888{});
    else DrawRows(w, ChannelsOf(src->format), ChannelsOf(dst->format));
}

}  // namespace eng
