#pragma once
// A grid of named tiles drawn with one tint. Level designers lay it out as text:
//   rows:   ["..##", "####"]           top row first; '.' and ' ' are empty cells
//   legend: ["#=Art/terrain/ground_fill"]  a character, '=', a sprite name
//   palette: "Palettes/Terrain"            a shared legend (TilePalette); the map's own legend entries
//                                          add characters to it or replace its sprite for a character
// Cell (0, 0) is the bottom-left one; its lower-left corner sits at the object's origin. Solid tiles
// can get box colliders, merged into horizontal runs.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Renderable.h"
#include "engine/render/TilePalette.h"

namespace eng {

class BoxCollider2D;

class TileMap : public Renderable {
public:
    std::vector<std::string> rows;
    std::vector<std::string> legend;
    std::string palette;  // resource name of a TilePalette; empty: the legend alone
    Vec2 cellSize{1, 1};
    Color color = Color::White();
    bool generateColliders = false;
    std::string solidChars;  // characters that collide; empty: every tile

    void Awake() override;
    void Start() override;
    void Emit(const WorldView& view, std::vector<WorldQuad>& out) override;
    // At load: the palette, every legend entry and every character of the rows must be good.
    void Validate(LoadContext& ctx) const override;
    // What each character draws: the palette's entries, then the map's own legend over them.
    // `report(field, message)` hears each problem; bad entries are left out.
    using Report = std::function<void(const std::string& field, const std::string& message)>;
    std::vector<TileLegendEntry> ResolveLegend(const Report& report) const;

    void SetColor(Color c) { color = c; }
    Color GetColor() const { return color; }
    // Re-reads rows and legend (after changing them from code).
    void Rebuild();
    int width() const { return w_; }
    int height() const { return h_; }
    // Sprite name of a cell ("" when empty or outside).
    std::string GetTile(int x, int y) const;
    void SetTile(int x, int y, const std::string& sprite);
    // Centre of a cell in the object's local space.
    Vec2 CellCenter(int x, int y) const { return {(x + 0.5f) * cellSize.x, (y + 0.5f) * cellSize.y}; }
    // Horizontal runs of solid cells: (x, y, length), bottom row first.
    struct Run {
        int x, y, length;
    };
    std::vector<Run> SolidRuns() const;
    // Builds one box collider per run of SolidRuns() on the map's own object (replacing those of an
    // earlier call); returns how many were made.
    int BuildColliders();

private:
    struct Tile {
        std::string sprite;
        char ch = 0;
        const SpriteInfo* info = nullptr;
    };
    int TileIndex(const std::string& sprite, char ch);
    // Reports the characters of the rows that `legend` does not give, with the first place of one.
    void CheckRows(const std::vector<TileLegendEntry>& legend, const Report& report) const;
    std::vector<Tile> tiles_;
    std::vector<Ref<BoxCollider2D>> generated_;
    std::vector<int> cells_;  // -1 empty
    int w_ = 0, h_ = 0;
    bool built_ = false;
    uint64_t gen_ = 0;
};

}  // namespace eng
