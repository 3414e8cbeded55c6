#pragma once
// Named sets of tile-map legend entries, shared by the maps of many levels: a map names its palette
// ("Palettes/Terrain" is assets/Palettes/Terrain.json) instead of carrying the same legend again.
//   { "kind": "palette", "about": "...", "legend": ["T=Art/terrain/ground_top", "#=Art/terrain/brick"] }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One legend entry, written "c=SpriteName": cells holding the character c draw the sprite.
struct TileLegendEntry {
    char ch = 0;
    std::string sprite;
};

struct TilePalette {
    std::vector<TileLegendEntry> entries;

    // Loads a palette by resource name, once per cache generation of Resources (a missing or bad one is
    // remembered as well); nullptr with its problems in `errors`, each naming the palette's file.
    static std::shared_ptr<const TilePalette> Load(std::string_view name, std::vector<std::string>& errors);
    static bool Parse(std::string_view text, const std::string& file, TilePalette& out, std::vector<std::string>& errors);
    // Reads "c=SpriteName"; false with the reason (to be prefixed with where the entry is).
    static bool ParseEntry(std::string_view text, TileLegendEntry& out, std::string& why);
    // Reads a list of entries (a palette's or a map's own legend) onto `into`. An entry replaces one of
    // `into` with its character that came from elsewhere; a character given twice in the list itself is a
    // mistake. `report(index, message)` hears each bad entry, which is skipped.
    static void AddEntries(const std::vector<std::string>& list, std::vector<TileLegendEntry>& into,
                           const std::function<void(size_t index, const std::string& message)>& report);
};

}  // namespace eng
