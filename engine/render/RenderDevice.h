#pragma once
// One SDL renderer (a window's or a software surface's) and the batch that feeds it: textured quads
// with per-vertex tint, merged into one SDL_RenderGeometry call per run of the same texture.
//
// A frame is recorded between Begin and End and only then sent to SDL. When it is the same as the
// frame sent last (same size, clear colour, clips, textures and vertices, and no texture changed
// since), End sends nothing: the picture on the output is already that frame.
//
// On SDL's software renderer with its output surface known (a window's framebuffer, or the surface
// given to the constructor), the device draws the scaled upright copies itself (SurfaceBlit.h: the
// same pixels as SDL's blit, but exact under any clip), and an output that keeps its picture between
// frames is redrawn only where the frame changed: when a frame has the same structure as the last one
// sent (commands, textures, clips, number of quads) and only some quads moved or changed colour, the
// union of their old and new bounds (a few rectangles) is cleared and every command is drawn again
// clipped to it. The picture is byte for byte that of a full redraw.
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
    // `target`: the surface a software renderer (SDL_CreateSoftwareRenderer) draws into, if any.
    explicit RenderDevice(SDL_Renderer* r, SDL_Surface* target = nullptr);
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
    // Redrawing only the changed parts of a frame (on by default where the output allows it;
    // TARVO_PARTIAL_REDRAW=0 turns it off).
    void SetPartialRedraw(bool on) { partialOn_ = on; }
    bool partialRedraw() const { return partialOn_; }
    // What the last frame sent redrew: false for the whole output, true for the rectangles
    // (x, y, w, h in output pixels, layout of SDL_Rect) from redrawn().
    bool lastPartial() const { return dirtyCount_ > 0; }
    const int* redrawn(int* count) const {
        *count = dirtyCount_;
        return &dirty_[0][0];
    }
    // True when the device draws scaled copies itself (the software renderer on a known surface).
    bool ownBlits() const { return ownBlits_; }
    static constexpr int kMaxDirty = 8;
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
    // The surface the software renderer draws into (nullptr when not known or not software).
    SDL_Surface* Target() const;
    // Finds the rectangles to redraw when frame_ differs from sent_ only in some quads; false for a
    // full redraw.
    bool FindDirty();
    void AddDirty(int x0, int y0, int x1, int y1);
    // Draws the whole frame into `dst` clipped to the rectangle, drawing scaled copies itself.
    void DrawRegion(SDL_Surface* dst, const int* rect);
    SDL_Surface* SourceSurface(TexKey k) const;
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
    SDL_Surface* target_ = nullptr;        // given surface
    SDL_Surface* lastTarget_ = nullptr;    // the one the last frame went to
    bool software_ = false;                // SDL's software renderer
    bool ownBlits_ = false;
    bool partialOn_ = true;
    int dirty_[kMaxDirty][4] = {};
    int dirtyCount_ = 0;
    std::vector<int> scratchIdx_;  // indices of one command's quads inside a rectangle
    std::vector<int> scratchCols_; // source columns of one destination row
};

// Converts a 0..1 float colour (values outside are clamped) to bytes.
inline uint8_t ColorByte(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace eng
