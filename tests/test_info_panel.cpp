// The information panel in the real main scene: the delete-the-saved-game question and what deleting
// leaves in the store, and the chat-group link per channel.
#include <map>
#include <set>

#include "foundation/UrlConfig.h"
#include "game/AchievementCtrl.h"
#include "test_gamepanels_fixture.h"
#include "ui/InfoPanel.h"
#include "ui/UIManager.h"

namespace {
// The tests boot the real main scene on a seeded store, click through the panel by these object
// paths and then look at two places: the stored keys and the values the running game holds.
// SeedProgress gives the starting state, Store() takes snapshots of it, and IsProgressKey()
// decides which keys a delete may touch. Snapshots are taken after Boot() and Open(), so writes
// made while starting up don't count as changes.
constexpr const char* kInfoBtn = "UIRootCanvas/StartPanel/Root/StartRoot/InfoButton";
constexpr const char* kWin = "UIRootCanvas/InfoPanel/Root/Window/";
constexpr const char* kBoxOk = "UIRootCanvas/MessageBoxUI/Root/Buttons/OkBtn";
constexpr const char* kBoxCancel = "UIRootCanvas/MessageBoxUI/Root/Buttons/CancelBtn";
constexpr const char* kBoxText = "UIRootCanvas/MessageBoxUI/Root/Content";

// Keyed by name, so two snapshots compare equal whatever order All() lists the entries in.
std::map<std::string, eng::Prefs::Value> Store() {
    std::map<std::string, eng::Prefs::Value> m;
    for (auto& e : eng::Prefs::All()) m[e.key] = e.value;
    return m;
}

// A player well into the game, with settings of their own.
void SeedProgress() {
    using eng::Prefs;
    Prefs::SetInt("CurGameLevelEasy", 36);
    Prefs::SetInt("CurGameLevelNormal", 124);
    Prefs::SetInt("CurGameLevelHard", 205);
    Prefs::SetInt("CurGameLevelHell", 302);
    Prefs::SetInt("CurGameLevelEX", 404);
    Prefs::SetInt("CurGameLevelEX_SCALE", 502);
    for (int id : {1, 2, 3, 12, 101, 110, 201, 301, 401}) Prefs::SetInt("LEVEL_STAR_" + std::to_string(id), 1);
    Prefs::SetFloat("cleartime3", 12.5f);
    Prefs::SetInt("isgettip2", 1);
    Prefs::SetInt("GAME_TIP_COUNT", 3);
    Prefs::SetInt("is_ex_open", 1);
    Prefs::SetInt("archieve0cur", 1);   // complete
    // The last test counts this achievement up again, so it has to start from a finished count.
    Prefs::SetInt("archieve1cur", 10);  // complete
    Prefs::SetInt("archieve2cur", 17);  // on its way
    Prefs::SetInt("archieveNew", 1);
    Prefs::SetString("systemLanguage", "Spanish");
    Prefs::SetInt("SoundVesk", 0);
    Prefs::SetString("userTimeId", "20261225-0001");
}

// CurGameLevelEX and CurGameLevelEX_SCALE are left out on purpose: a delete that changes them must
// fail the test.
bool IsProgressKey(const std::string& k) {
    static const std::set<std::string> unlocks = {"CurGameLevelEasy", "CurGameLevelNormal", "CurGameLevelHard",
                                                  "CurGameLevelHell"};
    auto starts = [&k](const char* p) { return k.rfind(p, 0) == 0; };
    // "archieve" and "cur" take 11 characters, so a longer key has something between them:
    // "archieve0cur" has 12. "archieveNew" doesn't end in "cur" and is matched by itself below.
    bool achievement = starts("archieve") && k.size() > 11 && k.compare(k.size() - 3, 3, "cur") == 0;
    return unlocks.count(k) || starts("LEVEL_STAR_") || achievement || k == "archieveNew";
}
}  // namespace

class InfoPanelTest : public GamePanelsTest {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a bare return.
    void Open() {
        Click(kInfoBtn);
        panel = UIManager::FindPanel<InfoPanel>();
        ASSERT_TRUE(panel && panel->IsShow());
    }
    // Null until Open(), which looks it up afresh after each boot.
    InfoPanel* panel = nullptr;
};

TEST_F(InfoPanelTest, CancellingTheQuestionLeavesTheStoreAsItWas) {
    before = SeedProgress;
    Boot();
    Open();
    const auto stored = Store();
    EXPECT_EQ(ClickSounds(std::string(kWin) + "Buttons/ResetButton"), 1);
    ASSERT_TRUE(Active(kBoxCancel));
    // The question is in Spanish because SeedProgress stored that as the language.
    EXPECT_NE(TextAt(kBoxText).find("¿Borrar la partida guardada?"), std::string::npos);
    Click(kBoxCancel);
    EXPECT_FALSE(Active(kBoxOk));
    EXPECT_EQ(Store(), stored);
    // The game's own copy of the unlocks is checked too, as the store alone wouldn't show it being
    // reset.
    EXPECT_EQ(gc->maxLevelIdDic[LevelType::Normal], 124);
    EXPECT_TRUE(panel->IsShow());
}

TEST_F(InfoPanelTest, DeletingClearsExactlyTheProgressAndTheAchievements) {
    before = SeedProgress;
    Boot();
    Open();
    const auto stored = Store();
    Click(std::string(kWin) + "Buttons/ResetButton");
    Click(kBoxOk);
    const auto after = Store();

    // Only progress and achievement keys differ (a star or counter may be written as 0 where there was
    // none); nothing is removed.
    std::set<std::string> keys;
    // Keys from both snapshots, so that removed ones and newly written ones are both looked at.
    for (auto& kv : stored) keys.insert(kv.first);
    for (auto& kv : after) keys.insert(kv.first);
    int changed = 0;
    for (const std::string& k : keys) {
        auto was = stored.find(k), now = after.find(k);
        // Stops here for a removed key, since the next line reads through now.
        ASSERT_NE(now, after.end()) << k << " was removed";
        // A key that wasn't there before falls through and counts as changed, so a new LEVEL_STAR_
        // entry is accepted but a new setting is not.
        if (was != stored.end() && was->second == now->second) continue;
        ++changed;
        EXPECT_TRUE(IsProgressKey(k)) << k << " should have stayed";
    }
    // Without this a delete that did nothing would pass the loop.
    EXPECT_GT(changed, 0);

    // A new game's unlocks: the first level only; the extra levels keep theirs.
    const std::map<LevelType, int> unlocks = {{LevelType::Easy, 1},   {LevelType::Normal, 0}, {LevelType::Hard, 0},
                                              {LevelType::Hell, 0},   {LevelType::EX, 404},   {LevelType::EX_SCALE, 502}};
    for (auto [t, id] : unlocks) {
        EXPECT_EQ(gc->maxLevelIdDic.at(t), id) << LevelTypeName(t);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(eng::Prefs::GetInt("CurGameLevel" + LevelTypeName(t), -1), id) << LevelTypeName(t);
    }
    // Level 1 answers as passed here although the pass count for Easy, checked below, is 0; both
    // are expected of a new game.
    EXPECT_TRUE(gc->IsLevelPass(LevelType::Easy, 1));
    EXPECT_FALSE(gc->IsLevelPass(LevelType::Easy, 2));
    for (int id : {1, 2, 3, 12, 101, 110, 201, 301, 401}) EXPECT_EQ(gc->GetLevelStar(id), 0) << id;
    EXPECT_EQ(gc->GetLevelTypePassCount(LevelType::Easy), 0);

    AchievementCtrl* ac = AchievementCtrl::Instance();
    for (const AchievementData& d : ac->dataList) {
        EXPECT_EQ(d.curValue, 0) << AchievementTypeName(d.achievementType);
        EXPECT_FALSE(d.isComplete) << AchievementTypeName(d.achievementType);
    }
    EXPECT_FALSE(ac->HaveNew());
    EXPECT_EQ(eng::Prefs::GetInt("archieve1cur", -1), 0);
    EXPECT_EQ(eng::Prefs::GetInt("archieveNew", -1), 0);

    // What the player chose and bought stays.
    EXPECT_EQ(eng::Prefs::GetString("systemLanguage", ""), "Spanish");
    EXPECT_EQ(eng::Prefs::GetString("userTimeId", ""), "20261225-0001");
    EXPECT_FLOAT_EQ(gc->GetClearTime(3), 12.5f);
    EXPECT_TRUE(gc->IsGetTip(2));
    EXPECT_EQ(gc->TipCount(), 3);
    EXPECT_TRUE(gc->isExOpen);
}

TEST_F(InfoPanelTest, AnAchievementCountsFromZeroAgainAfterTheDelete) {
    before = SeedProgress;
    Boot();
    // Called directly, without the panel or its question.
    InfoPanel::DeleteSavedGame();
    AchievementCtrl* ac = AchievementCtrl::Instance();
    ac->UpdateAchievementData(AchievementType::FallIntoWater10, 1);
    const AchievementData* d = ac->GetAchievementData(AchievementType::FallIntoWater10);
    ASSERT_NE(d, nullptr);
    // The seeded count was 10, so 1 shows that the controller's own count was cleared along with
    // the store.
    EXPECT_EQ(d->curValue, 1);
    EXPECT_FALSE(d->isComplete);
    EXPECT_EQ(eng::Prefs::GetInt("archieve1cur", -1), 1);
}

TEST_F(InfoPanelTest, TheGroupLinkFollowsTheChannelAndBackClosesThePanel) {
    for (auto [channel, shown] : {std::pair{EChannelType::GooglePlay, false}, std::pair{EChannelType::HYKB, true},
                                  std::pair{EChannelType::TapTap, true}}) {
        SCOPED_TRACE(int(channel));
        Boot(channel);
        Open();
        EXPECT_EQ(Active(std::string(kWin) + "Buttons/QQButton"), shown);
        if (shown) {
            EXPECT_EQ(ClickSounds(std::string(kWin) + "Buttons/QQButton"), 1);
            // Compares the whole list, so exactly one link may have been opened since this round's
            // boot.
            EXPECT_EQ(urls->opened, std::vector<std::string>{UrlConfig::Get(UrlConfig::QQGroup)});
        }
        EXPECT_TRUE(UIManager::Back());
        EXPECT_FALSE(panel->IsShow());
        // Ends this round's game before the next Boot(); gtest calls TearDown() again itself after
        // the test body.
        TearDown();
    }
}
