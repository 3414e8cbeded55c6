// Every level ships two replays: one that wins and the natural attempt its trick defeats. Both are
// played headless through the real game, as a player would, from the level select's way in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/store/Prefs.h"
#include "foundation/Localization.h"
#include "test_level_list.h"

namespace {
using testsupport::LevelCase;
using testsupport::LevelsWithAssets;

std::string Replay(const LevelCase& c, const char* kind) { return std::string(TARVO_SOURCE_ASSETS) + "/WLevel/" + c.asset + "." + kind + ".replay"; }

nlohmann::json Play(const LevelCase& c, const char* kind, const std::string& dataDir) {
    auto r = testsupport::RunTarvo({"--headless", "--data-dir", dataDir, "--level", std::to_string(c.id), "--replay", Replay(c, kind),
                                    "--seed", "1", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << c.asset << " " << kind << ": " << r.err;
    return nlohmann::json::parse(r.out, nullptr, false);
}

class LevelReplays : public ::testing::TestWithParam<LevelCase> {};
}  // namespace

TEST_P(LevelReplays, TheWinReplayWinsAndTheTrapReplayLoses) {
    const LevelCase& c = GetParam();
    ASSERT_TRUE(std::filesystem::exists(Replay(c, "win"))) << c.asset;
    ASSERT_TRUE(std::filesystem::exists(Replay(c, "trap"))) << c.asset;
    testsupport::TempDir d;
    auto win = Play(c, "win", d.File("win"));
    EXPECT_EQ(win["result"], "won") << c.asset;
    EXPECT_EQ(win["level"], c.id);
    EXPECT_EQ(win["errors"], 0) << c.asset;
    auto trap = Play(c, "trap", d.File("trap"));
    EXPECT_EQ(trap["result"], "lost") << c.asset;
    EXPECT_EQ(trap["errors"], 0) << c.asset;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelReplays, ::testing::ValuesIn(LevelsWithAssets()),
                         [](const ::testing::TestParamInfo<LevelCase>& i) { return i.param.asset; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelReplays);

namespace {

// The levels of ids first..last that exist, in id order, stopping at the first one missing.
std::vector<LevelCase> ConsecutiveLevels(int first, int last) {
    std::vector<LevelCase> out;
    for (const LevelCase& c : LevelsWithAssets())
        if (c.id >= first && c.id <= last && c.id == first + static_cast<int>(out.size())) out.push_back(c);
    return out;
}

// Plays the win replays one after another on one store, as a player going through a category does,
// and returns the store.
nlohmann::json WinInARow(const std::vector<LevelCase>& levels, const testsupport::TempDir& d) {
    for (const LevelCase& c : levels) {
        auto win = Play(c, "win", d.path());
        EXPECT_EQ(win["result"], "won") << c.asset;
        if (win["result"] != "won") return nlohmann::json::object();
    }
    auto dump = testsupport::RunTarvo({"--data-dir", d.path(), "--dump-prefs"});
    return nlohmann::json::parse(dump.out);
}
}  // namespace

// The Easy category played through in a row on one store: each win unlocks the next, and the last opens
// the Normal category.
TEST(EasyCategory, TheWinReplaysInARowUnlockEverythingAndOpenNormal) {
    std::vector<LevelCase> easy = ConsecutiveLevels(1, 26);
    if (easy.size() < 26) GTEST_SKIP() << "only " << easy.size() << " of the 26 Easy levels exist";
    testsupport::TempDir d;
    auto prefs = WinInARow(easy, d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelEasy"], 26);
    EXPECT_EQ(prefs["CurGameLevelNormal"], 101);
    for (int id = 1; id <= 26; ++id) EXPECT_EQ(prefs["LEVEL_STAR_" + std::to_string(id)], 1) << id;
}

// The hint button shows the tables' "Tip_<asset name>": every level that exists has one in every language.
TEST(LevelTips, EveryLevelHasItsTipInEveryLanguage) {
    int checked = 0;
    for (const char* table : {"English", "Chinese", "ChineseT", "Spanish"}) {
        std::map<std::string, std::string> texts;
        Localization::ParseTable(testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/Language/" + table + ".txt"), texts);
        ASSERT_FALSE(texts.empty()) << table;
        for (const LevelCase& c : LevelsWithAssets()) {
            auto it = texts.find("Tip_" + c.asset);
            EXPECT_TRUE(it != texts.end() && !it->second.empty()) << "assets/Language/" << table << ".txt has no Tip_" << c.asset;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// Easy and then the 36 Normal levels in a row on one store: each Normal win unlocks the next Normal
// level and stars the one won; the last opens Hard, and on this channel offers the extra levels.
TEST(NormalCategory, AfterEasyTheWinReplaysInARowUnlockOneLevelAfterAnotherAndOpenHard) {
    std::vector<LevelCase> easy = ConsecutiveLevels(1, 26);
    std::vector<LevelCase> normal = ConsecutiveLevels(101, 136);
    if (easy.size() < 26 || normal.size() < 36) GTEST_SKIP() << "Easy or Normal is not complete";
    std::vector<LevelCase> run = easy;
    run.insert(run.end(), normal.begin(), normal.end());
    testsupport::TempDir d;
    auto prefs = WinInARow(run, d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelNormal"], 136);
    EXPECT_EQ(prefs["CurGameLevelHard"], 201);
    int stars = 0;
    for (auto& [key, value] : prefs.items())
        if (key.rfind("LEVEL_STAR_", 0) == 0 && value == 1) ++stars;
    EXPECT_EQ(stars, 62);
    EXPECT_FALSE(prefs.contains("LEVEL_STAR_137"));
    EXPECT_EQ(prefs["archieve11cur"], 1) << "LevelCompleteEasy counts the load of level 101";
    // The extra levels are offered after the last Normal win (the flag is set once the player agrees).
    auto again = Play(normal.back(), "win", d.path());
    ASSERT_EQ(again["result"], "won");
    std::vector<std::string> panels = again["panels"];
    EXPECT_NE(std::find(panels.begin(), panels.end(), "TwoBtnPanel"), panels.end()) << again["panels"].dump();
}

namespace {
// Opens the extra levels in the store at dir the way the game does when the player agrees to the offer
// after the last Normal win (the flag the start panel reads), leaving this process's store as it was.
void OpenExtraLevels(const testsupport::TempDir& dir) {
    const bool wasOpen = eng::Prefs::isOpen();
    const std::string previous = eng::Prefs::path();
    ASSERT_TRUE(eng::Prefs::Open(dir.File("prefs.db")));
    eng::Prefs::SetInt("is_ex_open", 1);
    eng::Prefs::Close();
    if (wasOpen) eng::Prefs::Open(previous);
}
}  // namespace

// The 32 Hard levels in a row on one store: the first load counts the Normal category as completed,
// each win unlocks the next Hard level, the last opens Hell, and loading Hell's first level counts Hard
// as completed. (Easy and Normal before them are played through by the test above.)
TEST(HardCategory, TheWinReplaysInARowUnlockOneAfterAnotherAndOpenHell) {
    std::vector<LevelCase> hard = ConsecutiveLevels(201, 232);
    if (hard.size() < 32) GTEST_SKIP() << "only " << hard.size() << " of the 32 Hard levels exist from 201 on";
    testsupport::TempDir d;
    auto prefs = WinInARow(hard, d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelHard"], 232);
    EXPECT_EQ(prefs["CurGameLevelHell"], 301);
    for (int id = 201; id <= 232; ++id) EXPECT_EQ(prefs["LEVEL_STAR_" + std::to_string(id)], 1) << id;
    EXPECT_EQ(prefs["archieve12cur"], 1) << "LevelCompleteNormal counts the load of level 201";
    EXPECT_FALSE(prefs.contains("archieve16cur"));
    auto r = testsupport::RunTarvo({"--headless", "--data-dir", d.path(), "--level", "301", "--frames", "2", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    prefs = nlohmann::json::parse(testsupport::RunTarvo({"--data-dir", d.path(), "--dump-prefs"}).out);
    EXPECT_EQ(prefs["archieve16cur"], 1) << "LevelCompleteHard counts the load of level 301";
}

// The first 35 Hell levels in a row on one store: each win unlocks the next and stars the one won, the
// 35th opens the second half, and "Level_HellMHZ" won at the first try counts OneTimePass.
TEST(HellCategory, TheFirst35WinReplaysInARowOpenTheSecondHalf) {
    std::vector<LevelCase> hell = ConsecutiveLevels(301, 335);
    if (hell.size() < 35) GTEST_SKIP() << "only " << hell.size() << " of the first 35 Hell levels exist from 301 on";
    testsupport::TempDir d;
    auto prefs = WinInARow(hell, d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelHell"], 336);
    for (int id = 301; id <= 335; ++id) EXPECT_EQ(prefs["LEVEL_STAR_" + std::to_string(id)], 1) << id;
    EXPECT_EQ(prefs["archieve28cur"], 1) << "OneTimePass counts Level_HellMHZ won without a failed run";
}

// The second 35 Hell levels in a row on one store: each win unlocks the next and stars the one won;
// winning the last real level, "Level_Hell5Fu", unlocks the placeholder slot after it, which marks the
// category as passed, and "Level_HellJumpRotate" won at the first try counts NotDizzy.
TEST(HellCategory, TheSecond35WinReplaysInARowReachThePlaceholder) {
    std::vector<LevelCase> hell = ConsecutiveLevels(336, 370);
    if (hell.size() < 35) GTEST_SKIP() << "only " << hell.size() << " of the second 35 Hell levels exist from 336 on";
    testsupport::TempDir d;
    auto prefs = WinInARow(std::vector<LevelCase>(hell.begin(), hell.end() - 1), d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelHell"], 370);
    prefs = WinInARow({hell.back()}, d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelHell"], 371);
    for (int id = 336; id <= 370; ++id) EXPECT_EQ(prefs["LEVEL_STAR_" + std::to_string(id)], 1) << id;
    EXPECT_FALSE(prefs.contains("LEVEL_STAR_371"));
    EXPECT_EQ(prefs["archieve29cur"], 1) << "NotDizzy counts Level_HellJumpRotate won without a failed run";
}

// The 15 scale levels in a row on one store with the extra levels open: each win unlocks the next one
// and stars the one won. After 514 the last real level, 515, is unlocked; winning it unlocks the
// placeholder 516 as well, which is what marks the category as passed.
TEST(ScaleCategory, WithTheExtraLevelsOpenTheWinReplaysInARowReachTheLastLevel) {
    std::vector<LevelCase> scale = ConsecutiveLevels(501, 515);
    if (scale.size() < 15) GTEST_SKIP() << "only " << scale.size() << " of the 15 scale levels exist from 501 on";
    testsupport::TempDir d;
    OpenExtraLevels(d);
    auto prefs = WinInARow(std::vector<LevelCase>(scale.begin(), scale.end() - 1), d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["is_ex_open"], 1);
    EXPECT_EQ(prefs["CurGameLevelEX_SCALE"], 515);
    prefs = WinInARow({scale.back()}, d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelEX_SCALE"], 516);
    for (int id = 501; id <= 515; ++id) EXPECT_EQ(prefs["LEVEL_STAR_" + std::to_string(id)], 1) << id;
    EXPECT_FALSE(prefs.contains("LEVEL_STAR_516"));
}

// The 35 extra levels in a row on one store with the extra levels open: each win unlocks the next and
// stars the one won; the last unlocks the placeholder after it.
TEST(ExtraCategory, WithTheExtraLevelsOpenTheWinReplaysInARowReachThePlaceholder) {
    std::vector<LevelCase> ex = ConsecutiveLevels(401, 435);
    if (ex.size() < 35) GTEST_SKIP() << "only " << ex.size() << " of the 35 extra levels exist from 401 on";
    testsupport::TempDir d;
    OpenExtraLevels(d);
    auto prefs = WinInARow(std::vector<LevelCase>(ex.begin(), ex.end() - 1), d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelEX"], 435);
    prefs = WinInARow({ex.back()}, d);
    ASSERT_FALSE(prefs.empty());
    EXPECT_EQ(prefs["CurGameLevelEX"], 436);
    for (int id = 401; id <= 435; ++id) EXPECT_EQ(prefs["LEVEL_STAR_" + std::to_string(id)], 1) << id;
}
