#pragma once
// The levels of the catalogue whose asset exists, in catalogue order, for tests that go over them all.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/LevelCatalogue.h"

namespace testsupport {

struct LevelCase {
    std::string asset;
    int id;
};
inline void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.asset << " (" << c.id << ")"; }

inline std::vector<LevelCase> LevelsWithAssets() {
    std::vector<LevelCase> out;
    const std::string dir = std::string(TARVO_SOURCE_ASSETS) + "/WLevel";
    for (const LevelCatalogueType& t : LevelCatalogueTable()) {
        int id = t.firstId;
        for (const char* name : t.assetNames) {
            if (std::filesystem::exists(dir + "/" + name + ".json")) out.push_back({name, id});
            ++id;
        }
    }
    return out;
}

}  // namespace testsupport
