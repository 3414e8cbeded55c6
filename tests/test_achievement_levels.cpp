// Every achievement can be earned somewhere in the game: for each one, the levels where a player can
// earn it, from what the level files (and the prefabs they place) hold and from the levels the game
// itself counts. An achievement no level can earn fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/AchievementData.h"
#include "game/LevelCatalogue.h"
#include "test_level_list.h"

namespace {
using testsupport::LevelCase;

// What a level can do towards achievements: the achievements its level events name, the component
// types it uses and the monster kinds it holds, its own and those of every prefab it places.
struct LevelHolds {
    std::set<std::string> events, types, monsters;
};

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

void Collect(const nlohmann::json& j, LevelHolds& out, std::set<std::string>& prefabsSeen) {
    if (j.is_array()) {
        for (auto& e : j) Collect(e, out, prefabsSeen);
        return;
    }
    if (!j.is_object()) return;
    for (auto& [key, value] : j.items()) {
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            if (key == "achievementType1" || key == "achievementType2") out.events.insert(s);
            else if (key == "type") out.types.insert(s);
            else if (key == "monsterType") out.monsters.insert(s);
            else if (key == "prefab" && prefabsSeen.insert(s).second)
                Collect(ReadJson(std::string(TARVO_SOURCE_ASSETS) + "/" + s + ".json"), out, prefabsSeen);
        } else {
            Collect(value, out, prefabsSeen);
        }
    }
}

// The ids of a category's real levels (the placeholder slot left out).
std::vector<int> CategoryIds(LevelType type) {
    std::vector<int> ids;
    for (const LevelCatalogueType& t : LevelCatalogueTable()) {
        if (t.type != type) continue;
        int id = t.firstId;
        for (const char* name : t.assetNames) {
            if (std::string(name) != kLevelTemplateName) ids.push_back(id);
            ++id;
        }
    }
    return ids;
}
}  // namespace

TEST(AchievementLevels, EveryAchievementHasALevelThatEarnsIt) {
    std::map<int, LevelCase> levels;
    std::map<int, LevelHolds> holds;
    for (const LevelCase& c : testsupport::LevelsWithAssets()) {
        levels[c.id] = c;
        std::set<std::string> seen;
        Collect(ReadJson(std::string(TARVO_SOURCE_ASSETS) + "/WLevel/" + c.asset + ".json"), holds[c.id], seen);
    }
    auto named = [&](const char* asset) {
        std::vector<int> ids;
        for (auto& [id, c] : levels)
            if (c.asset == asset) ids.push_back(id);
        return ids;
    };
    auto where = [&](auto pred) {
        std::vector<int> ids;
        for (auto& [id, h] : holds)
            if (pred(h)) ids.push_back(id);
        return ids;
    };
    // Counted by the game on loading a category's first level, or over a whole category's best times.
    auto exists = [&](int id) { return levels.count(id) ? std::vector<int>{id} : std::vector<int>{}; };
    auto wholeCategory = [&](LevelType type) {
        std::vector<int> ids = CategoryIds(type);
        for (int id : ids)
            if (!levels.count(id)) return std::vector<int>{};
        return ids;
    };
    const std::map<AchievementType, std::vector<int>> counted = {
        {AchievementType::TheFirst, named("Level_EasyOtherUp")},
        {AchievementType::OneTimePass, named("Level_HellMHZ")},
        {AchievementType::NotDizzy, named("Level_HellJumpRotate")},
        {AchievementType::LevelCompleteEasy, exists(101)},
        {AchievementType::LevelCompleteNormal, exists(201)},
        {AchievementType::LevelCompleteHard, exists(301)},
        {AchievementType::LevelEasyTime, wholeCategory(LevelType::Easy)},
        {AchievementType::LevelNormalTime, wholeCategory(LevelType::Normal)},
        {AchievementType::LevelHardTime, wholeCategory(LevelType::Hard)},
        {AchievementType::KillGang100, where([](const LevelHolds& h) { return h.monsters.count("Gang") > 0; })},
        {AchievementType::KillMonsterKey100, where([](const LevelHolds& h) { return h.monsters.count("MonsterKey") > 0; })},
        {AchievementType::KnockWall2, where([](const LevelHolds& h) { return h.types.count("BrokenSouthWall") > 0; })},
    };
    std::set<std::string> known;
    int achievements = 0;
    for (int n = 0; n <= 30; ++n) {
        const auto at = AchievementType(n);
        if (at == AchievementType::None) continue;
        ++achievements;
        const std::string name = AchievementTypeName(at);
        known.insert(name);
        auto it = counted.find(at);
        std::vector<int> ids = it != counted.end() ? it->second : where([&](const LevelHolds& h) { return h.events.count(name) > 0; });
        std::string list;
        for (int id : ids) list += " " + std::to_string(id);
        std::cout << "  " << name << ":" << (list.empty() ? " none" : list) << "\n";
        EXPECT_FALSE(ids.empty()) << "no level earns " << name;
    }
    EXPECT_EQ(achievements, 30);
    // A level event naming something else would count nothing.
    for (auto& [id, h] : holds)
        for (auto& e : h.events) EXPECT_TRUE(e == "None" || known.count(e)) << levels[id].asset << " names the achievement " << e;
}
