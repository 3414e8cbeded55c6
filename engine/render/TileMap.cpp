/*
 * Turns rows of text into a grid of indices into a tile list, and draws, edits and collides from
 * that grid. Rebuild resolves the palette and legend, then fills the cells; SetTile and Emit call
 * it first if it has not run yet. Rows are written top first but cells are stored bottom row
 * first. Colliders are a snapshot of the cells, so edits reach them when BuildColliders runs
 * again.
 */
#include "engine/render/TileMap.h"

#include <cmath>

#include "engine/assets/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "engine/render/Sprites.h"

namespace eng {

void EmitSpriteQuad(const WorldView& view, WorldQuad& q, Vec3 pos, float rotZ, Vec2 scale, float x0, float x1, float y0, float y1);

// A ch of 0 matches on the sprite alone, so SetTile reuses the first tile with that sprite, along
// with its character and thus its solidity.
int TileMap::TileIndex(const std::string& sprite, char ch) {
    // Two characters drawing one sprite stay two tiles: solidChars tells them apart.
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].sprite == sprite && (ch == 0 || tiles_[i].ch == ch)) return int(i);
    tiles_.push_back({sprite, ch, nullptr});
    return int(tiles_.size() - 1);
}

// A palette that fails to load gives one report with its first error, and the map's own legend is
// still read.
std::vector<TileLegendEntry> TileMap::ResolveLegend(const Report& report) const {
    std::vector<TileLegendEntry> out;
    if (!palette.empty()) {
        std::vector<std::string> errors;
        if (auto p = TilePalette::Load(palette, errors)) out = p->entries;
        else report("palette", "palette \"" + palette + "\" could not be loaded" + (errors.empty() ? "" : ": " + errors.front()));
    }
    TilePalette::AddEntries(legend, out, [&](size_t i, const std::string& why) { report("legend[" + std::to_string(i) + "]", why); });
    return out;
}

// Gathers the unknown characters into one report, each named once. Rows "..", ".x?x" with neither
// known give "x?" at row 1, column 1, both counted from 0 and from the top.
void TileMap::CheckRows(const std::vector<TileLegendEntry>& entries, const Report& report) const {
    std::string unknown;
    size_t firstRow = 0, firstCol = 0;
    for (size_t ry = 0; ry < rows.size(); ++ry)
        for (size_t x = 0; x < rows[ry].size(); ++x) {
            char c = rows[ry][x];
            if (c == '.' || c == ' ' || unknown.find(c) != std::string::npos) continue;
            bool known = false;
            for (const TileLegendEntry& e : entries) known = known || e.ch == c;
            if (known) continue;
            if (unknown.empty()) firstRow = ry, firstCol = x;
            unknown += c;
        }
    if (unknown.empty()) return;
    std::string where = palette.empty() ? "the legend" : "palette \"" + palette + "\" or the legend";
    report("rows", "characters \"" + unknown + "\" are not in " + where + " (the first in row " + std::to_string(firstRow) + ", column " +
                       std::to_string(firstCol) + ")");
}

void TileMap::Validate(LoadContext& ctx) const {
    bool bad = false;
    // The field name is set just for the one error and cleared after it, so that later errors in
    // this context do not carry it.
    Report report = [&](const std::string& field, const std::string& message) {
        bad = true;
        ctx.field = field;
        ctx.Error(message);
        ctx.field.clear();
    };
    std::vector<TileLegendEntry> entries = ResolveLegend(report);
    // A bad palette or entry leaves characters without a sprite: the rows would only repeat that.
    if (!bad) CheckRows(entries, report);
}

// Starts again from the rows, so changes made by SetTile are lost. Existing colliders are left as
// they are.
void TileMap::Rebuild() {
    tiles_.clear();
    Report report = [this](const std::string& field, const std::string& message) {
        Log::Error("TileMap on " + gameObject()->Path() + ": " + field + ": " + message);
    };
    std::vector<TileLegendEntry> entries = ResolveLegend(report);
    std::vector<std::pair<char, int>> map;
    // Passing the character keeps two characters with one sprite as two tiles, which solidChars
    // relies on.
    for (const TileLegendEntry& e : entries) map.push_back({e.ch, TileIndex(e.sprite, e.ch)});
    h_ = int(rows.size());
    w_ = 0;
    for (auto& r : rows) w_ = std::max(w_, int(r.size()));
    // The widest row sets the width; shorter rows stay empty (-1) on the right.
    cells_.assign(size_t(w_) * size_t(h_), -1);
    for (int ry = 0; ry < h_; ++ry) {
        const std::string& r = rows[size_t(ry)];
        // Flips the order: of 3 rows, text row 0 becomes y = 2 and text row 2 becomes y = 0.
        int y = h_ - 1 - ry;
        for (int x = 0; x < int(r.size()); ++x) {
            char c = r[size_t(x)];
            for (auto& [mc, mi] : map)
                if (mc == c) cells_[size_t(y) * size_t(w_) + size_t(x)] = mi;
        }
    }
    // Comes after the cells are filled: an unknown character is logged and its cell stays empty,
    // while the rest of the map is kept.
    CheckRows(entries, report);
    built_ = true;
    gen_ = 0;
}

void TileMap::Awake() { Rebuild(); }

void TileMap::Start() {
    if (generateColliders) BuildColliders();
}

// Being const, this does not build the grid: before the first Rebuild the size is 0 by 0 and each
// cell reads as empty.
std::string TileMap::GetTile(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    int i = cells_[size_t(y) * size_t(w_) + size_t(x)];
    return i < 0 ? std::string() : tiles_[size_t(i)].sprite;
}

void TileMap::SetTile(int x, int y, const std::string& sprite) {
    // Without this, the first Emit would rebuild from the rows and wipe the edit.
    if (!built_) Rebuild();
    // The grid grows to the right and upwards; negative cells are ignored because cell (0, 0) is
    // fixed at the origin.
    if (x < 0 || y < 0) return;
    if (x >= w_ || y >= h_) {
        int nw = std::max(w_, x + 1), nh = std::max(h_, y + 1);
        std::vector<int> n(size_t(nw) * size_t(nh), -1);
        // The row stride changes with the width, so cells are copied one by one: growing from
        // width 3 to 5 moves cell (1, 2) from index 7 to 11.
        for (int yy = 0; yy < h_; ++yy)
            for (int xx = 0; xx < w_; ++xx) n[size_t(yy) * size_t(nw) + size_t(xx)] = cells_[size_t(yy) * size_t(w_) + size_t(xx)];
        cells_ = std::move(n);
        w_ = nw;
        h_ = nh;
    }
    cells_[size_t(y) * size_t(w_) + size_t(x)] = sprite.empty() ? -1 : TileIndex(sprite, 0);
}

std::vector<TileMap::Run> TileMap::SolidRuns() const {
    std::vector<Run> runs;
    for (int y = 0; y < h_; ++y) {
        int start = -1;
        // Goes one step past the last column, where nothing is solid, to close a run that touches
        // the right edge. A row "#.##" gives runs at x = 0 of length 1 and x = 2 of length 2.
        for (int x = 0; x <= w_; ++x) {
            bool solid = false;
            if (x < w_) {
                int i = cells_[size_t(y) * size_t(w_) + size_t(x)];
                // A tile without a character is solid only while solidChars is empty.
                solid = i >= 0 && (solidChars.empty() || (tiles_[size_t(i)].ch && solidChars.find(tiles_[size_t(i)].ch) != std::string::npos));
            }
            if (solid && start < 0) start = x;
            if (!solid && start >= 0) {
                runs.push_back({start, y, x - start});
                start = -1;
            }
        }
    }
    return runs;
}

int TileMap::BuildColliders() {
    // A collider that is already gone gives a null here and is skipped; clearing the old ones
    // first keeps a second call from doubling them.
    for (auto& old : generated_)
        if (BoxCollider2D* c = old.get()) W().DestroyImmediate(c);
    generated_.clear();
    // On the map's own object, so that its components hear the contacts and queries name the map.
    for (const Run& r : SolidRuns()) {
        auto* c = gameObject()->AddComponent<BoxCollider2D>();
        c->SetSize({r.length * cellSize.x, cellSize.y});
        // The offset is the centre of the run: x = 2, y = 0, length 3 with 1 by 1 cells gives size
        // (3, 1) and offset (3.5, 0.5).
        c->SetOffset({(r.x + r.length * 0.5f) * cellSize.x, (r.y + 0.5f) * cellSize.y});
        generated_.push_back(c);
    }
    return int(generated_.size());
}

void TileMap::Emit(const WorldView& view, std::vector<WorldQuad>& out) {
    if (!built_) Rebuild();
    // Sprites::Clear() forgets the infos these pointers refer to and bumps the generation, so they
    // are looked up again before use.
    if (gen_ != Sprites::generation()) {
        for (Tile& t : tiles_) t.info = Sprites::Get(t.sprite);
        gen_ = Sprites::generation();
    }
    Vec3 pos;
    float rot;
    Vec2 scale;
    WorldPose(pos, rot, scale);
    float r = rot * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    WorldQuad q;
    SortKey(q);
    q.color = color;
    // Culling tests just the cell's centre. Width plus height is more than half the diagonal, so a
    // cell partly in view is kept at any rotation.
    float marginX = std::fabs(cellSize.x * scale.x) + std::fabs(cellSize.y * scale.y);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            int i = cells_[size_t(y) * size_t(w_) + size_t(x)];
            if (i < 0) continue;
            const Tile& t = tiles_[size_t(i)];
            if (!t.info) continue;
            Vec2 cc = CellCenter(x, y);
            float lx = cc.x * scale.x, ly = cc.y * scale.y;
            Vec2 wc{pos.x + c * lx - s * ly, pos.y + s * lx + c * ly};
            if (wc.x < view.viewMin.x - marginX || wc.x > view.viewMax.x + marginX || wc.y < view.viewMin.y - marginX ||
                wc.y > view.viewMax.y + marginX)
                continue;
            // Neighbouring cells pass the same value for their shared edge, which keeps them from
            // drifting apart by rounding.
            EmitSpriteQuad(view, q, pos, rot, scale, x * cellSize.x, (x + 1) * cellSize.x, y * cellSize.y, (y + 1) * cellSize.y);
            q.tex = {TexKey::Sprite, t.info->texture};
            q.uv = {};
            out.push_back(q);
        }
}

TARVO_REGISTER(RegisterTileMap) {
    // Setting rows, legend or palette on a built map changes no cell until Rebuild runs, whereas
    // cellSize and color are read at each Emit.
    TypeBuilder<TileMap>("TileMap")
        .Base<Renderable>()
        .Doc("Grid of tiles from text rows and a legend (\"c=Sprite\") or a shared palette; one tint; optional merged box colliders.")
        .Field("rows", &TileMap::rows)
        .Field("legend", &TileMap::legend)
        .Field("palette", &TileMap::palette)
        .Field("cellSize", &TileMap::cellSize)
        .Field("color", &TileMap::color)
        .Field("generateColliders", &TileMap::generateColliders)
        .Field("solidChars", &TileMap::solidChars)
        .Method<&TileMap::Rebuild>("Rebuild");
}

}  // namespace eng
