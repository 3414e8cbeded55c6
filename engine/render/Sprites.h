#pragma once
// Sprites by resource name ("Art/world/unit_idle" is assets/Art/world/unit_idle.png), loaded once with
// SDL2_image and kept in memory. A missing picture logs one error per name and gives a magenta
// checker placeholder. Optional settings sit beside the picture in NAME.meta.json:
//   { "pixelsPerUnit": 128, "pivot": [0.5, 0.5], "border": [left, bottom, right, top] }
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace eng {

struct SpriteInfo {
    std::string name;
    int width = 0, height = 0;  // pixels
    float pixelsPerUnit = 128;
    Vec2 pivot{0.5f, 0.5f};
    // 9-slice borders in pixels: left, bottom, right, top.
    float border[4] = {0, 0, 0, 0};
    bool missing = false;
    uint32_t texture = 0;  // index of the pixel source (shared by every missing sprite)

    Vec2 sizeInUnits() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

class Sprites {
public:
    static constexpr float kDefaultPixelsPerUnit = 128;
    // The sprite for a name; nullptr only for an empty name.
    static const SpriteInfo* Get(std::string_view name);
    // Largest image side loaded; a larger image is drawn as the placeholder.
    static constexpr int kMaxImageSide = 4096;
    // Checks NAME.png (its size, read from the header) and NAME.meta.json (types and ranges of its
    // fields) as Get would read them; false with one message per problem.
    static bool Check(std::string_view name, std::vector<std::string>& errors);
    // Overrides the settings of a sprite (before or after it is loaded).
    static void SetMeta(std::string_view name, float pixelsPerUnit, Vec2 pivot, const float border[4]);
    // A sprite made from pixels in memory (tests, generated art): RGBA bytes, row by row.
    static const SpriteInfo* FromPixels(std::string_view name, int w, int h, const uint8_t* rgba);
    // Pixel source of a texture index (RGBA32 surface).
    static SDL_Surface* Surface(uint32_t texture);
    static uint32_t textureCount();
    // Forgets every sprite (the assets folder changed); devices must drop their textures.
    static void Clear();
    // Bumped by Clear(), so devices know their textures are stale.
    static uint64_t generation();
};

}  // namespace eng
