#pragma once
// One SDL renderer (a window's or a software surface's) and the batch that feeds it: textured quads
// with per-vertex tint, merged into one SDL_RenderGeometry call per run of the same texture.
//
// A frame is recorded between Begin and End and only then sent to SDL. When it is the same as the
// frame sent last (same size, clear colour, clips, textures and vertices, and no texture changed
// since), End sends nothing: the picture on the output is already that frame.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

// What a quad samples: nothing (flat colour), a sprite texture or a glyph-atlas page.
struct TexKey {
    enum Kind : uint8_t { None, Sprite, Glyphs } kind = None;
    uint32_t index = 0;
    constexpr bool operator==(const TexKey&) const = default;
    constexpr uint64_t packed() const { return (uint64_t(kind) << 32) | index; }
};

struct QuadUV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class RenderDevice {
public:
    explicit RenderDevice(SDL_Renderer* r);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* sdl() const { return r_; }
    int width() const { return w_; }
    int height() const { return h_; }

    // Starts a frame: clears to `clear`, resets the counters, reads the output size.
    void Begin(Color clear);
    // Ends the frame: sends it to SDL unless it equals the last one sent. True when it was sent (the
    // caller then presents it).
    bool End();
    // The next frame is sent even if unchanged (the output lost its picture: exposed, read back).
    void Invalidate() { mustSend_ = true; }
    // Corners in output pixels: top-left, top-right, bottom-right, bottom-left of the (u0,v0)-(u1,v1) rect.
    void Quad(TexKey tex, const Vec2 p[4], QuadUV uv, Color tint);
    // Axis-aligned flat rectangle.
    void Rect(Vec2 min, Vec2 max, Color c);
    // A line of `width` pixels.
    void Line(Vec2 a, Vec2 b, float width, Color c);
    // Clip rectangle in output pixels; nullptr removes it. Flushes the batch.
    void SetClip(const int* xywh);
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }
    // Forgets every texture (the sources changed).
    void DropTextures();

private:
    // Closes the current run of one texture (a draw call).
    void Flush();
    SDL_Texture* TextureFor(TexKey k);
    // True for a sprite texture with no pixel less than fully opaque (found once per texture).
    bool SpriteOpaque(uint32_t index);
    bool TexturesChanged() const;
    void Send();
    SDL_Renderer* r_;
    int w_ = 0, h_ = 0;
    TexKey current_;
    bool currentOpaque_ = false;
    bool hasCurrent_ = false;
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
        bool operator==(const Vertex&) const = default;
    };
    // A run of indices drawn with one texture, or (clip) a change of the clip rectangle.
    struct Cmd {
        bool clip = false;
        bool opaque = false;  // drawn without blending: an opaque sprite at full alpha
        TexKey tex;
        int first = 0, count = 0;  // into indices_
        int rect[4] = {0, 0, 0, 0};  // clip: x, y, w, h; w -1 for none
        bool operator==(const Cmd&) const = default;
    };
    struct Frame {
        int w = 0, h = 0;
        uint8_t clear[3] = {0, 0, 0};
        std::vector<Cmd> cmds;
        std::vector<Vertex> verts;
        std::vector<int> indices;
        bool operator==(const Frame&) const = default;
    };
    Frame frame_, sent_;
    int runStart_ = 0;  // first index of the open run
    bool mustSend_ = true;
    std::vector<SDL_Texture*> spriteTex_;
    std::vector<uint8_t> spriteOpaque_;  // 0 not known yet, 1 opaque, 2 not
    std::vector<SDL_Texture*> pageTex_;
    std::vector<uint64_t> pageVersion_;
    uint64_t seenSprites_ = 0, seenGlyphs_ = 0;
    int drawCalls_ = 0;
    int quads_ = 0;
};

// Converts a 0..1 float colour (values outside are clamped) to bytes.
inline uint8_t ColorByte(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace eng
