#pragma once
// The fixed table of every level of the game: per type its first id and asset names in play order.
#include <span>

#include "game/LevelData.h"

struct LevelCatalogueType {
    LevelType type;
    int firstId;
    std::span<const char* const> assetNames;
};

// The name a slot holds while its level is still to come; it is never loaded.
inline constexpr const char* kLevelTemplateName = "Level_Template";

// The six types in catalogue order: Easy, Normal, Hard, Hell, EX, EX_SCALE.
std::span<const LevelCatalogueType> LevelCatalogueTable();
