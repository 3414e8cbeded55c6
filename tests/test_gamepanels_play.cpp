// Play, pause, result and achievement panels of the main scene, the back key and focus handling, and
// navigation by replay click lines through the tarvo binary.
#include "test_gamepanels_fixture.h"

#include <functional>

#include "actors/ControlButtons.h"
#include "actors/UnitMovement.h"
#include "engine/ui/Image.h"
#include "game/AchievementCtrl.h"
#include "game/GameLevel.h"
#include "gadgets/TargetCtrl.h"
#include "ui/AchievementPanel.h"
#include "ui/AchievementPushPanel.h"
#include "ui/GamePanelUtil.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/ResultPanel.h"
#include "ui/TwoBtnPanel.h"

using eng::W;

namespace {
const char* kTwoBtnOk = "UIRootCanvas/TwoBtnPanel/Root/Buttons/OkBtn";

float UnitX(GameCtrl* gc) { return gc->curUnit->transform()->position().x; }
}  // namespace

// Adds a walk to the checkpoint and a reading of the result buttons to the shared fixture. The
// tests boot the scene, drive it through clicks, keys or direct GameCtrl calls, step frames, and
// then read both the panel objects and the scene paths, so a renamed UI node fails here as well as
// a changed rule.
class GamePanelsPlayTest : public GamePanelsTest {
protected:
    // Walks right until the unit has taken the checkpoint at x 3.
    void TakeCheckpoint() {
        // The walk has up to 90 frames, about 3 s at the 30 frames per second that the banner test
        // below counts with. It starts just when no checkpoint is held (index below 0), so with
        // one already taken the unit stays put and the check still passes.
        eng::Input::SetKey(eng::Key::Right, true);
        for (int i = 0; i < 90 && gc->curLevelFlagIndex < 0; ++i) Frames(1);
        eng::Input::SetKey(eng::Key::Right, false);
        // One more frame with the key up lets the unit see the release before the caller goes on.
        Frames(1);
        // A fatal assertion inside a helper returns from the helper alone. The calling test
        // carries on, so its later failures can stem from a checkpoint that was not reached.
        ASSERT_EQ(gc->curLevelFlagIndex, 0);
    }
    // Gives the names in a fixed order, with the walkthrough button last because it sits outside
    // the Buttons node. Expected lists must use the same order, and a button missing from them
    // that turns out clickable fails the comparison.
    std::vector<std::string> ResultButtons() {
        std::vector<std::string> out;
        for (const char* b : {"ButtonMain", "ButtonRestart", "ButtonRestartNormal", "ButtonRestartFlag", "ButtonRewardTip",
                              "ButtonNext"})
            if (Clickable(std::string(kResult) + "Buttons/" + b)) out.push_back(b);
        if (Clickable(std::string(kResult) + "ButtonWalkthrough")) out.push_back("ButtonWalkthrough");
        return out;
    }
};

// ---------------------------------------------------------------- play panel

TEST_F(GamePanelsPlayTest, LevelLabelIsTheTypeNameAndTheNumberWithinTheType) {
    Boot();
    // The hundreds of the id choose the type and the remainder is the number shown: 123 gives
    // Normal and 23, 371 gives Hell and 71. The two EX names come from GetLevelTypeDesc, which
    // needs the booted gc, so Boot has to run first.
    const std::pair<int, std::string> labels[] = {{7, "Easy7"},
                                                  {123, "Normal23"},
                                                  {201, "Hard1"},
                                                  {371, "Hell71"},
                                                  {401, gc->GetLevelTypeDesc(LevelType::EX) + "1"},
                                                  {512, gc->GetLevelTypeDesc(LevelType::EX_SCALE) + "12"}};
    for (auto& [id, label] : labels) EXPECT_EQ(PlayPanel::LevelLabel(id), label) << id;
    Play(102);
    EXPECT_EQ(TextAt(std::string(kPlay) + "LevelLabel/LevelText"), "Normal2");
    EXPECT_EQ(TextAt(std::string(kPlay) + "TestLevelTip"), "");
}

TEST_F(GamePanelsPlayTest, LevelsChooseTheirControlButtonsAndAReloadLowersTheJumpButton) {
    Boot();
    PlayPanel* pp = gc->playPanel.get();
    const std::pair<int, bool> levels[] = {{1, true}, {26, false}, {2, true}};  // 26 hides its jump button
    // The order matters: level 2 comes after 26 to prove that a hidden jump button returns with
    // the next level that wants it.
    for (auto [id, jump] : levels) {
        Play(id);
        EXPECT_TRUE(Active(std::string(kPlay) + "Controls/LeftBtn")) << id;
        EXPECT_TRUE(Active(std::string(kPlay) + "Controls/RightBtn")) << id;
        EXPECT_EQ(Active(std::string(kPlay) + "Controls/JumpBtn"), jump) << id;
    }
    // A copy taken before the button moves, so the last check compares with the original place and
    // not with whatever the panel holds by then.
    eng::Vec2 normal = pp->jumpBtnNormalPos;
    EXPECT_EQ(pp->jumpBtnCenterPos, normal + eng::Vec2(0, 350));
    pp->SetJumpBtnCenterPos();
    EXPECT_EQ(pp->jumpButtonRect->anchoredPosition(), normal + eng::Vec2(0, 350));
    // The replay goes through the real pause menu, since it is the reload that must undo the 350
    // unit raise.
    Click(std::string(kPlay) + "PauseButton");
    Click(std::string(kPause) + "ReplayButton");
    EXPECT_EQ(pp->jumpButtonRect->anchoredPosition(), normal);
}

TEST_F(GamePanelsPlayTest, ControlButtonsSteerTheUnitAndReleaseWithTheLevel) {
    Boot();
    Play(1);
    // The right control is pressed and not let go by the test, so the later IsPress check can turn
    // false just through ReleaseCurLevel. Without that release the next level would start with the
    // unit walking.
    ASSERT_TRUE(PressControl("right", true));
    Frames(15);
    EXPECT_GT(UnitX(gc), 0.5f);
    PlayPanel* pp = gc->playPanel.get();
    EXPECT_TRUE(pp->rightBtnPress->IsPress());
    gc->ReleaseCurLevel();
    EXPECT_FALSE(pp->rightBtnPress->IsPress());
}

// A finished level stays on screen for about a second before the result panel opens. In that gap
// the play panel's buttons must be dead, or a pause menu would open over a run that is already
// decided.
TEST_F(GamePanelsPlayTest, PauseAndTipDoNothingOnceTheLevelHasEnded) {
    Boot();
    Play(1);
    gc->GameOver(false, false);
    Frames(1);
    // Silence is the sign that the click was refused: the same button gives one sound in a running
    // level, as the pause test below shows.
    EXPECT_EQ(ClickSounds(std::string(kPlay) + "PauseButton"), 0);
    EXPECT_EQ(ClickSounds(std::string(kPlay) + "ButtonTip"), 0);
    EXPECT_FALSE(gc->pausePanel->IsShow());
    // Still GameOver and not yet Menu, as the result panel has not opened at this point.
    EXPECT_EQ(gc->gameState, EGameState::GameOver);
}

// Once a run has ended, nothing of the level can end it again: the goal reached after a fall, or a
// win or loss fired late, neither plays the goal's bubbles nor takes the state away from the menu.
TEST_F(GamePanelsPlayTest, AnEndedRunIgnoresTheGoalAndLateResults) {
    // Three ways to end a run a second time: through the goal object, or straight through the
    // EventResult. Each takes both arguments so that the loop can call them alike.
    const std::pair<const char*, std::function<void(GameCtrl*, EventResult*)>> lateEndings[] = {
        {"goal", [](GameCtrl* g, EventResult*) { g->curTarget->TriggerResult(); }},
        {"Win", [](GameCtrl*, EventResult* r) { r->Win(); }},
        {"Lose", [](GameCtrl*, EventResult* r) { r->Lose(); }},
    };
    // Each ending needs a run that was freshly lost, so the scene is booted and torn down per
    // case. The framework calls TearDown once more after the body, so it has to bear a second call
    // without a Boot between.
    for (auto& [name, late] : lateEndings) {
        Boot();
        Play(1);
        EventResult* result = W().FindObjectOfType<EventResult>();
        ASSERT_NE(result, nullptr);
        result->Init();
        result->FailDown();
        // The result panel opens about 30 frames after the fall, so 31 frames bring the game into
        // the Menu state. The two assertions confirm this, because a late ending fired before that
        // moment would test something else.
        Frames(31);
        ASSERT_TRUE(gc->resultPanel->IsShow()) << name;
        ASSERT_EQ(gc->gameState, EGameState::Menu) << name;
        late(gc, result);
        // Two seconds, twice the normal wait for the result, so that a wrongly started delayed
        // ending has time to show itself.
        Frames(60);
        EXPECT_EQ(gc->gameState, EGameState::Menu) << name;
        // The first outcome stands: after a fall even a late Win leaves the result a loss.
        EXPECT_FALSE(gc->gameResult) << name;
        // Entries of dialogObjs may be null, so the pointer is tested before its active flag.
        for (auto& d : gc->curTarget->dialogObjs) EXPECT_FALSE(d && d->activeSelf()) << name;
        // A unit without a collider passes too; if it has one, the ignored ending must not have
        // switched it off.
        EXPECT_TRUE(gc->curUnit->C2D() == nullptr || gc->curUnit->C2D()->enabled()) << name;
        Click(std::string(kResult) + "Buttons/ButtonMain");
        EXPECT_EQ(gc->gameState, EGameState::Menu) << name;
        TearDown();
    }
}

// ---------------------------------------------------------------- pause panel

TEST_F(GamePanelsPlayTest, PauseContinueAndHome) {
    Boot();
    Play(1);
    EXPECT_EQ(ClickSounds(std::string(kPlay) + "PauseButton"), 1);
    EXPECT_TRUE(gc->pausePanel->IsShow());
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    EXPECT_TRUE(Active(std::string(kPause) + "SoundButton/SoundOn"));
    EXPECT_FALSE(Active(std::string(kPause) + "SoundButton/SoundOff"));
    Click(std::string(kPause) + "ContinueButton");
    EXPECT_FALSE(gc->pausePanel->IsShow());
    EXPECT_EQ(gc->gameState, EGameState::Game);

    // The hide event still finds the level when the player goes home.
    int hides = 0;
    bool levelThere = false;
    PausePanel* pause = gc->pausePanel.get();
    // The listener is added after the first Continue, so the count covers just the hide caused by
    // HomeButton. It reads curGameLevel while the event runs, which pins the order: the panel
    // hides first and the level is released afterwards. Swapping the two would hand listeners a
    // null level.
    pause->EventOnHide.AddListener(eng::Delegate<void()>::From(this, &hides, [&] {
        ++hides;
        levelThere = gc->curGameLevel.get() != nullptr;
    }));
    Click(std::string(kPlay) + "PauseButton");
    Click(std::string(kPause) + "HomeButton");
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(levelThere);
    EXPECT_EQ(gc->curGameLevel.get(), nullptr);
    EXPECT_FALSE(gc->curUnit->gameObject()->activeSelf());
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    EXPECT_FALSE(gc->playPanel->IsShow());
    EXPECT_FALSE(pause->IsShow());
    EXPECT_TRUE(Clickable(std::string(kStart) + "LevelButton"));
}

// One button switches effects and music together, so two clicks lead back to the start. The two
// icons exclude each other, and checking both catches an icon left on beside its opposite.
TEST_F(GamePanelsPlayTest, SoundSwitchTurnsEffectsAndMusicOffAndOn) {
    Boot();
    Play(1);
    Click(std::string(kPlay) + "PauseButton");
    SoundManager* sm = SoundManager::Instance();
    Click(std::string(kPause) + "SoundButton");
    EXPECT_FALSE(sm->SoundOpen());
    EXPECT_FALSE(sm->MusicOpen());
    EXPECT_TRUE(Active(std::string(kPause) + "SoundButton/SoundOff"));
    EXPECT_FALSE(Active(std::string(kPause) + "SoundButton/SoundOn"));
    Click(std::string(kPause) + "SoundButton");
    EXPECT_TRUE(sm->SoundOpen());
    EXPECT_TRUE(sm->MusicOpen());
    EXPECT_TRUE(Active(std::string(kPause) + "SoundButton/SoundOn"));
}

TEST_F(GamePanelsPlayTest, ContinueAfterTheLevelEndedOnlyHidesThePanel) {
    Boot();
    Play(1);
    Click(std::string(kPlay) + "PauseButton");
    gc->GameOver(false, false);  // a hazard ends the run while the menu is open
    // Five frames are well short of the 30 or so until the result panel, so Continue is clicked
    // while the ending is still pending.
    Frames(5);
    Click(std::string(kPause) + "ContinueButton");
    EXPECT_FALSE(gc->pausePanel->IsShow());
    // Continue normally sets the state to Game, as in the pause test. Doing so here would revive a
    // run that has been lost.
    EXPECT_EQ(gc->gameState, EGameState::GameOver);
    // Hiding the pause panel must not cancel the pending result, which still opens about a second
    // after the loss.
    Frames(30);
    EXPECT_TRUE(gc->resultPanel->IsShow());
    EXPECT_FALSE(gc->gameResult);
    EXPECT_EQ(gc->GetLevelStar(1), 0);
}

TEST_F(GamePanelsPlayTest, ReplayFromThePauseMenuRestartsAtTheCheckpoint) {
    Boot();
    Play(1);
    TakeCheckpoint();
    Click(std::string(kPlay) + "PauseButton");
    Click(std::string(kPause) + "ReplayButton");
    EXPECT_FALSE(gc->pausePanel->IsShow());
    EXPECT_TRUE(gc->playPanel->IsShow());
    EXPECT_EQ(gc->gameState, EGameState::Game);
    // The checkpoint is at x 3 and the level start at x 0, so the position tells which of the two
    // the replay used.
    EXPECT_NEAR(UnitX(gc), 3, 0.05);
}

// ---------------------------------------------------------------- result panel

TEST_F(GamePanelsPlayTest, ResultTextsSizesAndButtons) {
    struct Case {
        EChannelType channel;
        bool win, checkpoint;
        std::vector<std::string> buttons;
        float height;
        const char* headline;
        const char* walkthrough;
    };
    // The rows separate the rules: a win offers ButtonRestart and ButtonNext, a loss offers
    // ButtonRestartNormal, and ButtonRestartFlag needs a loss with a checkpoint. The HYKB win with
    // a checkpoint therefore lacks it. The walkthrough button appears in the HYKB and TapTap rows
    // but not for GooglePlay, and the background is 435 high on a win and 380 on a loss.
    const Case cases[] = {
        {EChannelType::GooglePlay, true, false, {"ButtonMain", "ButtonRestart", "ButtonNext"}, 435, "闯关成功！", "分享攻略"},
        {EChannelType::GooglePlay, false, false, {"ButtonMain", "ButtonRestartNormal"}, 380, "闯关失败", "查看攻略"},
        {EChannelType::GooglePlay, false, true, {"ButtonMain", "ButtonRestartNormal", "ButtonRestartFlag"}, 380, "闯关失败",
         "查看攻略"},
        {EChannelType::HYKB, true, true, {"ButtonMain", "ButtonRestart", "ButtonNext", "ButtonWalkthrough"}, 435,
         "闯关成功！", "分享攻略"},
        {EChannelType::TapTap, false, false, {"ButtonMain", "ButtonRestartNormal", "ButtonWalkthrough"}, 380, "闯关失败",
         "查看攻略"},
    };
    for (const Case& c : cases) {
        // The stored best time is set ahead of Boot, and the old time line of a won result must
        // show this 9.25 unchanged by the new run.
        before = [] { eng::Prefs::SetFloat("cleartime1", 9.25f); };
        Boot(c.channel, eng::SystemLanguage::ChineseSimplified);
        Play(1);
        if (c.checkpoint) TakeCheckpoint();
        // Gives the clear time a floor: 20 frames are about 0.67 s, enough for the check above 0.5
        // even when the case skips the walk to the checkpoint.
        Frames(20);
        End(c.win);
        ResultPanel* rp = gc->resultPanel.get();
        ASSERT_TRUE(rp->IsShow());
        EXPECT_EQ(ResultButtons(), c.buttons) << int(c.channel) << c.win << c.checkpoint;
        EXPECT_EQ(rp->bgRectTsf->sizeDelta, eng::Vec2(660, c.height));
        EXPECT_EQ(TextAt(std::string(kResult) + "Bg/ResultText"), c.headline);
        EXPECT_EQ(rp->walkthroughText->text, c.walkthrough);
        EXPECT_EQ(Active(std::string(kResult) + "Bg/WinObject"), c.win);
        EXPECT_EQ(Active(std::string(kResult) + "Bg/LoseObject"), !c.win);
        EXPECT_FALSE(Active(std::string(kResult) + "Bg/FlagCountRoot"));
        if (c.win) {
            ASSERT_GT(gc->newClearTime, 0.5f);
            // The length of the run is not fixed, so the expected text is built from newClearTime
            // with the same formatter instead of a literal.
            EXPECT_EQ(TextAt(std::string(kResult) + "Bg/NewClearTimeText"),
                      "本次时间: " + gamepanels::SecondsText(gc->newClearTime) + "s");
            EXPECT_EQ(TextAt(std::string(kResult) + "Bg/OldClearTimeText"), "历史最佳: 9.25s");
        } else {
            EXPECT_EQ(TextAt(std::string(kResult) + "Bg/NewClearTimeText"), "");
            EXPECT_EQ(TextAt(std::string(kResult) + "Bg/OldClearTimeText"), "");
        }
        EXPECT_FALSE(gc->playPanel->IsShow());
        EXPECT_EQ(gc->gameState, EGameState::Menu);
        TearDown();
    }
}

TEST_F(GamePanelsPlayTest, AWinStoresTheStarAndUnlocksTheNextLevelOnlyForwards) {
    struct Case {
        int won;
        int next;       // -1: no next button
        LevelType nextType;
        int easyMaxBefore;
        int maxAfter;   // furthest unlocked of nextType afterwards
    };
    // Winning the last level of a type leads to the first of the next: 26 to 101, 136 to 201, 232
    // to 301. Progress is a maximum, so winning 3 with Easy already at 10 leaves 10 and does not
    // fall back to 4. Level 371 has no successor and leaves the Hell entry at 0.
    const Case cases[] = {{1, 2, LevelType::Easy, 1, 2},
                          {3, 4, LevelType::Easy, 10, 10},  // already further: unchanged
                          {26, 101, LevelType::Normal, 26, 101},
                          {136, 201, LevelType::Hard, 26, 201},
                          {232, 301, LevelType::Hard, 26, 0},
                          {371, -1, LevelType::Hell, 26, 0}};
    for (const Case& c : cases) {
        before = [&] { eng::Prefs::SetInt("CurGameLevelEasy", c.easyMaxBefore); };
        Boot(EChannelType::HYKB);
        // The outcome is set by hand and the panel opened directly, so levels deep in the list can
        // be checked without playing them.
        gc->curLevelId = c.won;
        gc->gameResult = true;
        gc->ShowResultPanel();
        Frames(1);
        ResultPanel* rp = gc->resultPanel.get();
        EXPECT_EQ(rp->nextLevelId, c.next) << c.won;
        EXPECT_EQ(Clickable(std::string(kResult) + "Buttons/ButtonNext"), c.next > 0) << c.won;
        EXPECT_EQ(gc->GetLevelStar(c.won), 1) << c.won;
        // For 232 the level that opens is a Hell level, so this branch looks at the Hell entry and
        // the nextType and maxAfter of that row go unused.
        if (c.won == 232) EXPECT_EQ(gc->maxLevelIdDic[LevelType::Hell], 301);
        else EXPECT_EQ(gc->maxLevelIdDic[c.nextType], c.maxAfter) << c.won;
        TearDown();
    }
}

TEST_F(GamePanelsPlayTest, NextRestartAndHomeFromTheResult) {
    Boot();
    Play(1);
    TakeCheckpoint();
    End(true);
    Click(std::string(kResult) + "Buttons/ButtonNext");
    EXPECT_FALSE(gc->resultPanel->IsShow());
    EXPECT_TRUE(gc->playPanel->IsShow());
    EXPECT_EQ(gc->curLevelId, 2);
    // The checkpoint taken in level 1 must not carry over, or level 2 would start the unit at a
    // checkpoint it has not reached.
    EXPECT_EQ(gc->curLevelFlagIndex, -1);
    EXPECT_NEAR(UnitX(gc), 0, 0.05);
    EXPECT_EQ(TextAt(std::string(kPlay) + "LevelLabel/LevelText"), "Easy2");

    // A loss after the checkpoint: the checkpoint restart keeps it, the plain restart clears it.
    TakeCheckpoint();
    End(false);
    Click(std::string(kResult) + "Buttons/ButtonRestartFlag");
    EXPECT_EQ(gc->curLevelFlagIndex, 0);
    EXPECT_NEAR(UnitX(gc), 3, 0.05);
    EXPECT_GT(gc->curFlagTime, 0);
    // Lost again without walking, so the flag restart button's checkpoint is still held when the
    // plain restart is clicked. That makes the drop to -1 and to a flag time of 0 the work of the
    // plain restart.
    End(false);
    Click(std::string(kResult) + "Buttons/ButtonRestartNormal");
    EXPECT_EQ(gc->curLevelFlagIndex, -1);
    EXPECT_EQ(gc->curFlagTime, 0);
    EXPECT_NEAR(UnitX(gc), 0, 0.05);
    EXPECT_TRUE(gc->playPanel->IsShow());

    End(false);
    Click(std::string(kResult) + "Buttons/ButtonMain");
    EXPECT_EQ(gc->curGameLevel.get(), nullptr);
    EXPECT_FALSE(gc->resultPanel->IsShow());
    EXPECT_TRUE(Clickable(std::string(kStart) + "LevelButton"));
}

TEST_F(GamePanelsPlayTest, NextOntoAPlaceholderShowsComingSoonAndKeepsTheResult) {
    Boot();
    Play(370);  // the last real Hell level; 371 is still to come
    End(true);
    // The panel offers 371 although it cannot be played yet; it is the click that finds this out.
    ASSERT_EQ(gc->resultPanel->nextLevelId, 371);
    Click(std::string(kResult) + "Buttons/ButtonNext");
    EXPECT_EQ(FlyTips(), std::vector<std::string>{"Coming soon!"});
    EXPECT_TRUE(gc->resultPanel->IsShow());
    // No level is loaded behind the result at this point, so the restart below has to load 370
    // anew and not merely reset a level that is there.
    EXPECT_EQ(gc->curGameLevel.get(), nullptr);
    Click(std::string(kResult) + "Buttons/ButtonRestart");
    ASSERT_NE(gc->curGameLevel.get(), nullptr);
    EXPECT_EQ(gc->curLevelId, 370);
    EXPECT_TRUE(gc->playPanel->IsShow());
    EXPECT_FALSE(gc->resultPanel->IsShow());
}

TEST_F(GamePanelsPlayTest, ExtraLevelsAreAnnouncedOnce) {
    struct Case {
        EChannelType channel;
        int won;
        bool dialog;
    };
    // The level that triggers the announcement depends on the channel: 136 on GooglePlay, 370 on
    // HYKB. Each channel is also tried with the other's level, and GooglePlay with 135, just
    // before its trigger.
    const Case cases[] = {{EChannelType::GooglePlay, 136, true}, {EChannelType::GooglePlay, 135, false},
                          {EChannelType::GooglePlay, 370, false}, {EChannelType::HYKB, 370, true},
                          {EChannelType::HYKB, 136, false}};
    for (const Case& c : cases) {
        Boot(c.channel, eng::SystemLanguage::ChineseSimplified);
        TwoBtnPanel* dlg = gc->twoBtnPanel.get();
        gc->curLevelId = c.won;
        gc->gameResult = true;
        gc->ShowResultPanel();
        Frames(1);
        EXPECT_EQ(dlg->IsShow(), c.dialog) << int(c.channel) << " " << c.won;
        if (c.dialog) {
            EXPECT_EQ(dlg->contentText->text, "恭喜解锁“番外关卡”");
            EXPECT_EQ(dlg->okText->text, "确定");
            Click(kTwoBtnOk);
            // The default of 0 means that a 1 must really have been stored. The stored value and
            // the flag in memory are both checked, since the announcement has to stay quiet both
            // now and after a restart.
            EXPECT_EQ(eng::Prefs::GetInt("is_ex_open", 0), 1);
            EXPECT_TRUE(gc->isExOpen);
            // Won again later: nothing more to announce.
            gc->ShowResultPanel();
            Frames(1);
            EXPECT_FALSE(dlg->IsShow());
            if (c.channel == EChannelType::HYKB) EXPECT_EQ(Count("ex 关卡已经开启了呢"), 1);
        }
        TearDown();
    }
}

TEST_F(GamePanelsPlayTest, InterstitialEveryFourthResultFromLevelThree) {
    Boot();
    // Each list is the running total after each screen. With the countdown at 3, level 3 passes
    // three screens, shows one on the fourth and the next on the eighth: 0, 0, 0, 1, 1, 1, 1, 2.
    // Level 1 shows none in eight screens.
    const std::pair<int, std::vector<int>> cases[] = {{3, {0, 0, 0, 1, 1, 1, 1, 2}}, {1, {0, 0, 0, 0, 0, 0, 0, 0}}};
    for (auto& [id, shown] : cases) {
        // Countdown and log are reset for each level, otherwise the second case would start in the
        // middle of the first one's cycle and count its messages.
        gc->adShowCountDown = 3;
        logs.clear();
        gc->curLevelId = id;
        for (size_t i = 0; i < shown.size(); ++i) {
            gc->gameResult = false;
            gc->ShowResultPanel();
            EXPECT_EQ(Count("显示插屏"), shown[i]) << id << " screen " << i + 1;
        }
    }
}

// ---------------------------------------------------------------- achievements

TEST_F(GamePanelsPlayTest, AchievementListShowsProgressAndClearsTheMarker) {
    before = [] {
        // Four achievements at 1 count as complete, while number 1 stands at 3 of 10 and does not.
        // That is why the panel reads 4 of 30 and not 5.
        for (int n : {0, 3, 4, 9}) eng::Prefs::SetInt("archieve" + std::to_string(n) + "cur", 1);
        eng::Prefs::SetInt("archieve1cur", 3);  // FallIntoWater10: 3 of 10
        eng::Prefs::SetInt("archieveNew", 1);
    };
    Boot();
    std::string marker = std::string(kStart) + "ButtonBar/AchievementButton/RedPoint";
    EXPECT_TRUE(Active(marker));
    Click(std::string(kStart) + "ButtonBar/AchievementButton");
    AchievementPanel* ap = gc->achievementPanel.get();
    ASSERT_TRUE(ap->IsShow());
    EXPECT_EQ(ap->progressText->text, "(4/30)");
    ASSERT_EQ(ap->achievementItems.size(), 30u);
    AchievementItem* water = ap->achievementItems[1].get();
    EXPECT_EQ(water->progressText->text, "(3/10)");
    EXPECT_FLOAT_EQ(water->progressImage->fillAmount, 0.3f);
    EXPECT_EQ(water->nameText->text, "Can't Swim");
    EXPECT_EQ(water->conditionText->text, "Fall into water 10 times");
    EXPECT_EQ(water->achievementImage->color, eng::Color::White());
    // A completed row has its image tinted yellow, whereas the unfinished one above stays white.
    EXPECT_EQ(ap->achievementItems[0]->achievementImage->color, eng::Color(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_FALSE(Active(marker));
    // The default of -1 tells a stored 0 from a missing key: opening the list must write the
    // cleared marker, not just hide the dot.
    EXPECT_EQ(eng::Prefs::GetInt("archieveNew", -1), 0);
    // Rows are made once and reused.
    Click("UIRootCanvas/AchievementPanel/Root/Window/CloseBtn");
    EXPECT_FALSE(ap->IsShow());
    Click(std::string(kStart) + "ButtonBar/AchievementButton");
    // Still 30 and not 60 after the second opening.
    EXPECT_EQ(ap->achievementItems.size(), 30u);
}

TEST_F(GamePanelsPlayTest, CompletingAnAchievementSlidesTheBannerInAndOut) {
    Boot();
    Play(1);
    AchievementPushPanel* push = gc->achievementPushPanel.get();
    eng::RectTransform* banner = push->rootRect.get();
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    // The banner rests at y 200 and is fully in at y 0, so the y values below read as its distance
    // from the shown position.
    EXPECT_EQ(banner->anchoredPosition().y, 200);
    AchievementCtrl::Instance()->UpdateAchievementData(AchievementType::DiscoverNewWorld, 1);
    // Active at once, with no frame stepped since the update.
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(push->achievementName->text, "Achievement: New World");
    EXPECT_EQ(push->achievementDesc->text, "Find a hidden world in a level");
    Frames(15);
    float midway = banner->anchoredPosition().y;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 200);
    Frames(15);  // in after 1 s
    EXPECT_FLOAT_EQ(banner->anchoredPosition().y, 0);
    // Two frames short of the 150 that make 5 s, so this is the end of the stay with the banner
    // still fully in.
    Frames(148);  // stays 5 s
    EXPECT_FLOAT_EQ(banner->anchoredPosition().y, 0);
    // The first two frames finish the stay and the other 30 are the first of the two seconds going
    // out. The position is checked against a wide range instead of one exact value.
    Frames(2 + 30);  // out over 2 s: halfway after one
    EXPECT_GT(banner->anchoredPosition().y, 100);
    EXPECT_LT(banner->anchoredPosition().y, 190);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    // The remaining 30 frames of the way out and two to spare; then the banner must be back at 200
    // and switched off.
    Frames(32);
    EXPECT_FLOAT_EQ(banner->anchoredPosition().y, 200);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    // Back in the menu the marker shows.
    Click(std::string(kPlay) + "PauseButton");
    Click(std::string(kPause) + "HomeButton");
    EXPECT_TRUE(Active(std::string(kStart) + "ButtonBar/AchievementButton/RedPoint"));
}

// ---------------------------------------------------------------- back key and focus

TEST_F(GamePanelsPlayTest, BackKeyGoesBackOneScreen) {
    Boot();
    // A full press and release with a frame for each, so that the next call counts as a new press
    // and not as a key still held.
    auto back = [this](eng::Key k = eng::Key::Escape) {
        eng::Input::SetKey(k, true);
        Frames(1);
        eng::Input::SetKey(k, false);
        Frames(1);
    };
    Click(std::string(kStart) + "LevelButton");
    back(eng::Key::AC_Back);
    EXPECT_TRUE(Active(std::string(kStart) + "LevelButton"));
    Click(std::string(kStart) + "ButtonBar/AchievementButton");
    back();
    EXPECT_FALSE(gc->achievementPanel->IsShow());
    EXPECT_TRUE(gc->startPanel->IsShow());

    Play(1);
    back();
    EXPECT_TRUE(gc->pausePanel->IsShow());
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    // The same key closes the pause menu it opened, and the game state has to follow it back to
    // Game.
    back();
    EXPECT_FALSE(gc->pausePanel->IsShow());
    EXPECT_EQ(gc->gameState, EGameState::Game);

    gc->GameOver(false, false);
    back();  // nothing to pause once the run is over
    EXPECT_FALSE(gc->pausePanel->IsShow());
    Frames(30);
    ASSERT_TRUE(gc->resultPanel->IsShow());
    // On the result panel the back key acts like its ButtonMain: the level is released and the
    // start panel returns.
    back();
    EXPECT_FALSE(gc->resultPanel->IsShow());
    EXPECT_TRUE(gc->startPanel->IsShow());
    EXPECT_EQ(gc->curGameLevel.get(), nullptr);
}

TEST_F(GamePanelsPlayTest, LosingFocusInPlayPausesAndSilencesTheMusic) {
    Boot();
    eng::AudioSource* music = SoundManager::Instance()->musicChannel.get();
    ASSERT_NE(music, nullptr);
    // Imitates one focus change: the flag is set between two BeginFrame calls and the game gets a
    // single frame to react to it.
    auto edge = [this](bool lost, bool background) {
        eng::AppEvents& a = eng::AppEvents::Get();
        a.BeginFrame();
        if (lost) (background ? a.enteredBackground : a.focusLost) = true;
        else (background ? a.enteredForeground : a.focusGained) = true;
        // Going to the background leaves hasFocus true and sets inBackground instead, while a
        // plain focus loss does the reverse. Each way is thus tested without help from the other.
        a.hasFocus = !lost || background;
        a.inBackground = lost && background;
        Frames(1);
        a.BeginFrame();
    };
    edge(true, false);  // in the menu: no pause, but quiet
    EXPECT_FALSE(gc->pausePanel->IsShow());
    EXPECT_TRUE(music->mute);
    edge(false, false);
    EXPECT_FALSE(music->mute);

    Play(1);
    edge(true, true);
    EXPECT_TRUE(gc->pausePanel->IsShow());
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    EXPECT_TRUE(music->mute);
    // Coming back undoes the mute but not the pause, so play does not resume before the player is
    // ready.
    edge(false, true);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(gc->pausePanel->IsShow());  // the player resumes by hand
}

// ---------------------------------------------------------------- navigation by replay click lines

TEST_F(GamePanelsPlayTest, ReplayClicksThroughTheLoop) {
    testsupport::TempDir d;
    // Holding right from 1.2 to 6.0 s wins level 1, and ButtonNext is clicked a second later, when
    // the result panel is open. In level 2 the pause menu is opened once by its button and once by
    // Escape. Leading with a std::string makes the plus signs append, since two character pointers
    // cannot be added.
    testsupport::WriteFile(d.File("loop.replay"), std::string() +
        "0.5 click " + kStart + "LevelButton\n"
        "1.0 click " + kGrid + "Level1\n"
        "1.2 down right\n"
        "6.0 up right\n"
        "7.0 click " + kResult + "Buttons/ButtonNext\n"
        "7.5 click " + kPlay + "PauseButton\n"
        "8.0 click " + kPause + "ContinueButton\n"
        "8.5 key down Escape\n"
        "8.6 key up Escape\n"
        "9.0 click " + kPause + "HomeButton\n");
    // Runs the real program without a window. The report goes to standard output, where r.out
    // picks it up, and the 9.5 s leave half a second after the last click.
    auto r = testsupport::RunTarvo({"--headless", "--assets", assets_->path(), "--data-dir", d.File("data"), "--replay",
                                    d.File("loop.replay"), "--seconds", "9.5", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"state\": \"Menu\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"level\": 0"), std::string::npos) << r.out;  // home released level 2
    EXPECT_NE(r.out.find(std::string("\"") + kStart + "LevelButton\""), std::string::npos) << r.out;
    // A click line that finds no button is reported on the error stream, so this covers the steps
    // that leave no trace in the final report.
    EXPECT_EQ(r.err.find("no clickable button"), std::string::npos) << r.err;
    // A second process reads the same data directory, which shows that the star and the unlocked
    // level 2 reached the disk.
    auto prefs = testsupport::RunTarvo({"--headless", "--data-dir", d.File("data"), "--dump-prefs"});
    EXPECT_NE(prefs.out.find("\"LEVEL_STAR_1\": 1"), std::string::npos) << prefs.out;
    EXPECT_NE(prefs.out.find("\"CurGameLevelEasy\": 2"), std::string::npos) << prefs.out;
}

TEST_F(GamePanelsPlayTest, FingersPressThePanelButtonsOnScreen) {
    testsupport::TempDir d;
    // Play (centre 960, 430), the first level tile (726, 320), pause (1820, 100) on a 1920×1080 screen.
    testsupport::WriteFile(d.File("touch.replay"),
                           "0.5 touch down 0 960 430\n0.6 touch up 0 960 430\n"
                           "1.0 touch down 1 726 320\n1.1 touch up 1 726 320\n"
                           "1.5 touch down 0 1820 100\n1.6 touch up 0 1820 100\n");
    // Coordinates are used here instead of button paths, so a layout change that moves a button
    // breaks this test while the path clicks above still work. The report must show level 1 and
    // the pause panel, which takes all three taps landing.
    auto r = testsupport::RunTarvo({"--headless", "--assets", assets_->path(), "--data-dir", d.File("data"), "--replay",
                                    d.File("touch.replay"), "--seconds", "2", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"level\": 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"PausePanel\""), std::string::npos) << r.out;
}
