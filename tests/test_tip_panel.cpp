// The tip panel in the real main scene: the locked look, the unlock through a rewarded video, the
// walkthrough video button, skipping, and the solution demonstration that plays the level's win replay.
#include <memory>

#include "ads/AdNetwork.h"
#include "actors/UnitMovement.h"
#include "ads/ScriptedAdNetwork.h"
#include "game/AchievementCtrl.h"
#include "game/SolutionDemo.h"
#include "test_gamepanels_fixture.h"
#include "ads/SDKManagerV2.h"
#include "ui/ThanksUI.h"
#include "ui/TipPanel.h"
#include "ui/UIManager.h"

namespace {
// Boots the real main scene, plays a level, opens the tip panel and works it with clicks, keys and
// touches, then checks the panel, the game state and the stored keys together. A granted rewarded
// video sets isgettip followed by the level number, and the unlocked panel then offers skipping,
// the walkthrough video and the solution where the level has them. Ad scripts and the `before`
// callback must be set ahead of Boot, since they shape what the game starts with. Tests that boot
// once per case call TearDown themselves between cases.
constexpr const char* kTip = "UIRootCanvas/TipPanel/Root/Window/";
constexpr const char* kTipBtn = "UIRootCanvas/PlayPanel/Root/ButtonTip";
constexpr const char* kDemoSkip = "UIRootCanvas/DemoPanel/Root/SkipButton";
}  // namespace

class TipPanelTest : public GamePanelsTest {
protected:
    static void SetUpTestSuite() {
        // Runs first because the files below are written through assets_.
        GamePanelsTest::SetUpTestSuite();
        // The plain test levels: walking right for 3.5 s reaches the goal at x 8.
        testsupport::WriteFile(assets_->File("WLevel/Level_EasyGuide1.win.replay"), "0.2 key down Right\n3.7 key up Right\n");
        // Level 2 is the level without a solution, which the test for a missing win replay needs.
        std::filesystem::remove(assets_->File("WLevel/Level_EasyGuide2.win.replay"));
        // Level 1 has a proper reference. Level 2 has a number where a string belongs, so it must
        // be reported and dropped without losing level 1.
        testsupport::WriteFile(assets_->File("Config/Walkthroughs.json"),
                               R"({"videos": {"Level_EasyGuide1": "BV1xx411c7mD", "Level_EasyGuide2": 7}})");
    }
    void TearDown() override {
        // The game is taken down before the network is removed from under it. Clearing the network
        // keeps a script from reaching the next case.
        GamePanelsTest::TearDown();
        AdNetwork::Use(nullptr);
    }
    // Ads come from a scripted network playing `script` from the next boot on.
    void Ads(const std::string& script) {
        auto n = std::make_unique<ScriptedAdNetwork>();
        std::string error;
        // On a bad script this returns before Use, so the network in place stays as it was.
        ASSERT_TRUE(n->Parse(script, error)) << error;
        AdNetwork::Use(std::move(n));
    }
    TipPanel* Panel() { return UIManager::FindPanel<TipPanel>(); }
    // The tip button sits on the play panel, so the level has to be running before it can be
    // clicked.
    void OpenTip(int level) {
        Play(level);
        Click(kTipBtn);
        // Callers go on to use Panel() without a null check, so this is where a missing panel gets
        // reported.
        ASSERT_TRUE(Panel() && Panel()->IsShow());
    }
    // kTip ends with a slash; pass the child's path without one in front.
    std::string Tip(const char* child) { return std::string(kTip) + child; }
    float UnitX() { return gc->curUnit->transform()->position().x; }
};

TEST_F(TipPanelTest, ALockedTipShowsTheLockAndTheUnlockButtonButNoText) {
    Boot();
    OpenTip(1);
    // The panel already holds the text while locked; just the label stays empty. Checking both
    // shows that the tip is withheld and not missing.
    EXPECT_EQ(Panel()->tipStr, "Jump the wall, then run and jump the gap. Reach the golden door to win.");
    EXPECT_EQ(TextAt(Tip("TipText")), "");
    EXPECT_TRUE(Active(Tip("Locked")));
    EXPECT_TRUE(Clickable(Tip("AdsButton")));
    for (const char* b : {"Buttons/SkipButton", "Buttons/WatchButton", "Buttons/VideoButton"}) EXPECT_FALSE(Active(Tip(b))) << b;
    EXPECT_EQ(gc->gameState, EGameState::Game);  // the level is not paused
    // Back closes it and leaves the level running.
    eng::Input::SetKey(eng::Key::Escape, true);
    // The key is held for one frame and then let go, so the Back further down counts as a new
    // press.
    Frames(1);
    eng::Input::SetKey(eng::Key::Escape, false);
    EXPECT_FALSE(Panel()->IsShow());
    EXPECT_EQ(gc->gameState, EGameState::Game);
    EXPECT_FALSE(Active("UIRootCanvas/PausePanel/Root"));
    // The next Back reaches the play panel under it, which pauses.
    eng::Input::SetKey(eng::Key::Escape, true);
    Frames(1);
    eng::Input::SetKey(eng::Key::Escape, false);
    EXPECT_TRUE(Active("UIRootCanvas/PausePanel/Root"));
}

TEST_F(TipPanelTest, OnlyAGrantedRewardUnlocksAndTheUnlockIsKept) {
    struct Case {
        const char* script;
        bool unlocked;
    };
    // A reward reported twice must end like a single one, with the stored value still 1. A video
    // closed early, failing to show or not ready grants nothing.
    for (Case c : {Case{"video:reward", true}, Case{"video:reward-twice", true}, Case{"video:close", false},
                   Case{"video:show-failed", false}, Case{"video:not-ready", false}}) {
        SCOPED_TRACE(c.script);
        Ads(c.script);
        Boot();
        OpenTip(1);
        Click(Tip("AdsButton"));
        // Gives the scripted ad time to play out its result.
        Frames(10);
        EXPECT_EQ(gc->IsGetTip(1), c.unlocked);
        EXPECT_EQ(eng::Prefs::GetInt("isgettip1", 0), c.unlocked ? 1 : 0);
        // An unlock belongs to one level and must not spread to the next.
        EXPECT_FALSE(gc->IsGetTip(2));
        // Still open: the same panel switches to its unlocked look.
        EXPECT_TRUE(Panel()->IsShow());
        EXPECT_EQ(TextAt(Tip("TipText")).empty(), !c.unlocked);
        EXPECT_EQ(Active(Tip("Locked")), !c.unlocked);
        EXPECT_EQ(Active(Tip("Buttons/SkipButton")), c.unlocked);
        EXPECT_EQ(Active(Tip("Buttons/WatchButton")), c.unlocked);
        // Each pass boots afresh. TearDown also removes the ad script, so Ads has to be called
        // again on every pass.
        TearDown();
    }
    // A restart reads the unlock back from the store.
    before = [] { eng::Prefs::SetInt("isgettip1", 1); };
    Boot();
    OpenTip(1);
    EXPECT_FALSE(Active(Tip("Locked")));
    EXPECT_FALSE(TextAt(Tip("TipText")).empty());
}

TEST_F(TipPanelTest, TheWalkthroughVideoShowsOnlyInSimplifiedChineseForALevelWithOne) {
    struct Case {
        eng::SystemLanguage language;
        int level;
        bool shown;
    };
    using L = eng::SystemLanguage;
    // Each later case differs from the first in one thing, the language or the level, so a wrong
    // result points at its cause. Level 2 counts as having no video because its entry is dropped.
    for (Case c : {Case{L::ChineseSimplified, 1, true}, Case{L::English, 1, false}, Case{L::ChineseTraditional, 1, false},
                   Case{L::ChineseSimplified, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "language " << int(c.language) << " level " << c.level);
        // Both tips are unlocked, so the lock cannot be the reason for a hidden video button.
        before = [] {
            eng::Prefs::SetInt("isgettip1", 1);
            eng::Prefs::SetInt("isgettip2", 1);
        };
        Boot(EChannelType::GooglePlay, c.language);
        OpenTip(c.level);
        EXPECT_EQ(Active(Tip("Buttons/VideoButton")), c.shown);
        if (c.shown) {
            Click(Tip("Buttons/VideoButton"));
            // An ASSERT, because the next line reads the first element.
            ASSERT_EQ(urls->opened.size(), 1u);
            EXPECT_EQ(urls->opened[0], "https://video.games.tarvo.example/video/BV1xx411c7mD");
        }
        // After the last case the framework calls TearDown once more, so it has to bear running
        // twice in a row.
        TearDown();
    }
}

TEST_F(TipPanelTest, ABadWalkthroughEntryIsReportedAndLeftOut) {
    Boot();
    // Only level 1 is left in the table.
    EXPECT_EQ(Panel()->videoDic.size(), 1u);
    EXPECT_EQ(Count("Config/Walkthroughs.json: videos.Level_EasyGuide2 is not a video reference; left out"), 1);
    // Valid JSON, but an array where an object is expected: the whole table comes back empty. The
    // second argument is the name that the message reports.
    auto table = TipPanel::ParseVideoTable("[1, 2]", "x.json");
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(Count("x.json: not a JSON object; no walkthrough videos"), 1);
}

TEST_F(TipPanelTest, SkippingWinsWithOneHundredFiftySecondsUnlessABetterTimeIsStored) {
    struct Case {
        float stored;
        float expected;
    };
    // The lower time wins: 90.5 stays, while 200 is replaced by 150. A stored value of 0 stands
    // for no time at all, since nothing is written for it below.
    for (Case c : {Case{0, 150}, Case{90.5f, 90.5f}, Case{200, 150}}) {
        SCOPED_TRACE(c.stored);
        // Captures the case by value, because the callback runs later, during Boot.
        before = [c] {
            eng::Prefs::SetInt("isgettip1", 1);
            if (c.stored > 0) eng::Prefs::SetFloat("cleartime1", c.stored);
        };
        Boot();
        OpenTip(1);
        Click(Tip("Buttons/SkipButton"));
        EXPECT_FALSE(Panel()->IsShow());
        EXPECT_TRUE(gc->runEnded());
        EXPECT_TRUE(gc->lastEnd().won);
        EXPECT_TRUE(gc->lastEnd().skip);
        EXPECT_FLOAT_EQ(gc->GetClearTime(1), c.expected);
        // The win is recorded at once, but the result panel follows some frames later.
        Frames(31);
        EXPECT_TRUE(Active(std::string(kResult)));
        TearDown();
    }
}

TEST_F(TipPanelTest, TheSolutionPlaysToTheGoalAndEndsAtTheStartWithNothingStored) {
    before = [] { eng::Prefs::SetInt("isgettip1", 1); };
    Boot();
    OpenTip(1);
    // Kept for comparison: a demonstration that reaches the goal must not open the next level.
    int maxEasy = gc->maxLevelIdDic[LevelType::Easy];
    Click(Tip("Buttons/WatchButton"));
    EXPECT_TRUE(SolutionDemo::Running());
    EXPECT_TRUE(Active("UIRootCanvas/DemoPanel/Root/Banner"));
    EXPECT_FALSE(Panel()->IsShow());
    // The player's own keys are held back: Left does not turn the unit round.
    Frames(30);
    // By now the replay is holding Right, so the unit is already moving. If the player's Left got
    // through, x would stop growing.
    float x = UnitX();
    eng::Input::SetKey(eng::Key::Left, true);
    Frames(15);
    eng::Input::SetKey(eng::Key::Left, false);
    EXPECT_GT(UnitX(), x);
    // A count the level would earn is not kept either.
    const AchievementData* fall = AchievementCtrl::Instance()->GetAchievementData(AchievementType::FallIntoWater10);
    int falls = fall->curValue;
    // Reported while the demonstration runs, so the count read again below must be unchanged.
    AchievementCtrl::Instance()->UpdateAchievementData(AchievementType::FallIntoWater10, 1);
    EXPECT_EQ(fall->curValue, falls);

    // Long enough for the replay to reach the goal and for the demonstration to close itself.
    Frames(150);
    EXPECT_FALSE(SolutionDemo::Running());
    // Still readable after the end; it tells a finished demonstration from a skipped one.
    EXPECT_TRUE(SolutionDemo::Instance()->lastReachedGoal());
    EXPECT_FALSE(Active("UIRootCanvas/DemoPanel/Root"));
    // If the hold outlasted the demonstration, the player's keys would stay dead.
    EXPECT_FALSE(eng::Input::heldForScript());
    EXPECT_NEAR(UnitX(), 0, 0.01);  // back at the start, playing
    EXPECT_EQ(gc->gameState, EGameState::Game);
    EXPECT_FALSE(gc->runEnded());
    // The goal was reached, yet no time, star or new level may be kept, neither in the game's
    // memory nor in the store checked below.
    EXPECT_FLOAT_EQ(gc->GetClearTime(1), 0);
    EXPECT_EQ(gc->GetLevelStar(1), 0);
    EXPECT_EQ(gc->maxLevelIdDic[LevelType::Easy], maxEasy);
    EXPECT_EQ(eng::Prefs::GetFloat("cleartime1", 0), 0);
    // The player has the unit back.
    eng::Input::SetKey(eng::Key::Right, true);
    Frames(10);
    eng::Input::SetKey(eng::Key::Right, false);
    EXPECT_GT(UnitX(), 0.1);
}

TEST_F(TipPanelTest, TheSolutionCanBeSkippedByItsButtonATapOnItOrBack) {
    enum class How { Click, Tap, Back };
    for (How how : {How::Click, How::Tap, How::Back}) {
        SCOPED_TRACE(int(how));
        before = [] { eng::Prefs::SetInt("isgettip1", 1); };
        Boot();
        OpenTip(1);
        Click(Tip("Buttons/WatchButton"));
        // Far enough in to be playing but well short of the goal, so the skip is what ends it.
        Frames(20);
        ASSERT_TRUE(SolutionDemo::Running());
        if (how == How::Click) {
            Click(kDemoSkip);
        } else if (how == How::Tap) {
            // This way goes through real pointer input instead of the Click helper, so it needs
            // the button's place on the screen. Corners 0 and 2 are opposite, and halfway between
            // them is the centre.
            auto* rt = eng::W().FindByPath(kDemoSkip)->GetComponent<eng::RectTransform>();
            eng::Vec2 c[4];
            rt->GetScreenCorners(c);
            eng::Vec2 mid = (c[0] + c[2]) * 0.5f;
            eng::Input::Pointer({0, eng::PointerPhase::Down, mid});
            // Press and release fall in separate frames, as with a real tap.
            Frames(1);
            eng::Input::Pointer({0, eng::PointerPhase::Up, mid});
            Frames(1);
        } else {
            eng::Input::SetKey(eng::Key::Escape, true);
            Frames(1);
            eng::Input::SetKey(eng::Key::Escape, false);
        }
        EXPECT_FALSE(SolutionDemo::Running());
        EXPECT_FALSE(SolutionDemo::Instance()->lastReachedGoal());
        // Skipping puts the unit back at the start, just as a full run does.
        EXPECT_NEAR(UnitX(), 0, 0.01);
        EXPECT_FALSE(gc->runEnded());
        EXPECT_FALSE(Active("UIRootCanvas/PausePanel/Root"));  // Back ended the demonstration only
        TearDown();
    }
}

TEST_F(TipPanelTest, ALevelWithoutAWinReplayOffersNoSolution) {
    // Unlocked, so the missing replay is the one reason for the hidden button.
    before = [] { eng::Prefs::SetInt("isgettip2", 1); };
    Boot();
    OpenTip(2);
    EXPECT_TRUE(Active(Tip("Buttons/SkipButton")));
    EXPECT_FALSE(Active(Tip("Buttons/WatchButton")));
    // Asking directly must fail as well and leave nothing running; hiding the button is not the
    // only guard.
    EXPECT_FALSE(SolutionDemo::Instance()->Play(2));
    EXPECT_FALSE(SolutionDemo::Running());
}

TEST_F(TipPanelTest, TheThankYouLetterUnlocksTheTipOnceOnItsButton) {
    constexpr const char* kLetter = "UIRootCanvas/ThanksUI/Root/Window/Buttons/GetRewardBtn";
    // A network that would grant the reward is in place, so the wait for the letter's button is
    // not caused by a failing ad.
    Ads("video:reward");
    Boot();
    SDKManagerV2* sdk = SDKManagerV2::Instance();
    sdk->curShowAdCount = sdk->thankShowAdCount;  // the next request is answered by the letter
    OpenTip(1);
    Click(Tip("AdsButton"));
    // The cast gives null for a panel of another type, so the next check covers both a wrong and a
    // missing letter.
    auto* letter = dynamic_cast<ThanksUI*>(UIManager::Instance()->thanksUI.get());
    ASSERT_TRUE(letter && letter->IsShow());
    EXPECT_FALSE(gc->IsGetTip(1));  // nothing before the letter's button
    EXPECT_TRUE(letter->HasReward());
    // This call also presses the button, and the checks after it depend on that. One press makes
    // exactly one click sound.
    EXPECT_EQ(ClickSounds(kLetter), 1);
    EXPECT_FALSE(letter->IsShow());
    EXPECT_TRUE(gc->IsGetTip(1));
    EXPECT_EQ(eng::Prefs::GetInt("isgettip1", 0), 1);
    EXPECT_FALSE(gc->IsGetTip(2));
    EXPECT_FALSE(letter->HasReward());  // spent: a second grant has nothing to give
    EXPECT_TRUE(Active(Tip("Buttons/SkipButton")));  // the open tip panel shows the unlocked tip
}
