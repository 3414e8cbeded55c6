#pragma once
// A scaled, nearest-neighbour blit from a 32-bit surface onto a 32-bit surface that gives, pixel for
// pixel, what SDL 2's software renderer draws for a scaled copy lying inside its output (the blit
// SDL_RenderCopy ends in: its clipping and rounding of the source and destination rectangles, its
// sampling, its colour and alpha modulation and blending), and that can be limited to any part of
// the destination without changing a single pixel of that part. SDL's own scaled blit cannot: it
// rounds the source rectangle again for each clip, so the same quad drawn in two clipped halves
// differs from the quad drawn whole along the cut.
#include <cstdint>

struct SDL_Surface;

namespace eng {

struct BlitRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct ScaledBlit {
    BlitRect src;   // in the source surface (already inside it)
    BlitRect dst;   // whole-pixel destination; its size differs from src's
    BlitRect clip;  // the output's clip rectangle (the renderer's clip, inside the output)
    uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation
    bool blend = true;                           // false: the source replaces what is below
};

// True when the two surfaces are formats this blit handles (four bytes a pixel, eight bits a channel,
// no locking needed); otherwise SDL must draw.
bool ScaledBlitSupports(const SDL_Surface* src, const SDL_Surface* dst);

// Draws the part of `b` that falls inside `only` (destination pixels). `xs` is scratch for one
// destination row of source columns: at least dst.w entries.
void BlitScaledPart(const SDL_Surface* src, SDL_Surface* dst, const ScaledBlit& b, BlitRect only, int* xs);

}  // namespace eng
