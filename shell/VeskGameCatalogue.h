#pragma once
// The catalogue rows as configuration: "Config/VeskGames.json" below the assets folder.
//
//   { "games": [ { "gameType": 17, "name": "...", "introduce": "...", "nameEn": "...", "introduceEn": "...",
//                  "appleId": "123", "androidUrl": "https://...", "android_TAP_URL": "...",
//                  "android_3839_URL": "...", "android_COOL_URL": "...", "android_4399_URL": "...",
//                  "iconName": "icon_x", "packageName": "com.example.x" }, ... ],
//     "appleStoreExtra": { ...one more record, appended on the AppleStore channel... } }
//
// A missing field is empty. The file is validated as a whole: a problem refuses every row.
#include <optional>
#include <string>
#include <vector>

#include "shell/VeskGameData.h"

struct VeskGameCatalogue {
    std::vector<VeskGameData> games;
    std::optional<VeskGameData> appleStoreExtra;

    // False with one message per problem (naming the row and field).
    static bool Parse(const std::string& jsonText, VeskGameCatalogue& out, std::vector<std::string>& errors);
    static bool Load(VeskGameCatalogue& out, std::vector<std::string>& errors);
    static constexpr const char* kResource = "Config/VeskGames";
};
