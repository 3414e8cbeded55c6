#pragma once
// Level catalogue records: level types, one record per level, shop offers.
#include <string>

enum class LevelType { Easy = 0, Normal = 1, Hard = 2, Hell = 3, EX = 4, EX_SCALE = 5, None = 6 };

// Member name ("Easy" ... "EX_SCALE", "None"); the number as text for any other value.
std::string LevelTypeName(LevelType t);
// First id of a type (1, 101, ..., 501); 0 for None and any other value.
int LevelTypeFirstId(LevelType t);
// Id base of a type (0, 100, ..., 500); -1 for None and any other value.
int LevelTypeBase(LevelType t);

// One catalogue record; created once at start-up and never changed.
struct LevelData {
    int id = 0;
    std::string assetName;
};

// One shop offer.
struct ShopData {
    int id = 0;
    int price = 0;
    int count = 0;  // items the offer gives
    std::string productID;
};
