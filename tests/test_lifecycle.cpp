// The life of a level through the real main scene: load, play, game over, result hand-over.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "actors/UnitMovement.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "game/AchievementCtrl.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "scripting/Triggers.h"

using namespace eng;

namespace {
// A flat stage: start at x 0, a checkpoint at x 3, the goal at x 8, an EventResult to bind to.
const char* kLevel = R"({"kind":"level","root":{"name":"Level_EasyGuide1",
  "components":[{"type":"GameLevel","posTsf":"Start","posTarget":"Target","boundaryLeft":0,"boundaryRight":20}],
  "children":[
    {"name":"Start","pos":[0,0.5]},
    {"name":"Target","pos":[8,0]},
    {"name":"Floor","pos":[5,-0.5],"components":[{"type":"BoxCollider2D","size":[40,1]}]},
    {"name":"Flag","pos":[3,0.5],"components":[{"type":"BoxCollider2D","size":[0.5,1],"isTrigger":true},{"type":"LevelFlag"}]},
    {"name":"Result","components":[{"type":"EventResult"}]}]}})";

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().Reset(true);
        Input::Reset();
        std::filesystem::copy(TARVO_SOURCE_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
        testsupport::WriteFile(assets.File("WLevel/Level_EasyGuide1.json"), kLevel);
        Resources::SetRoot(assets.path());
        Prefs::Open("");
        ASSERT_TRUE(SceneLoader::LoadScene("Main"));
        Frames(2);
        gc = GameCtrl::Instance();
        ASSERT_NE(gc, nullptr);
        ASSERT_EQ(gc->gameState, EGameState::Menu);
    }
    void TearDown() override { Prefs::Close(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.Frame();
            Input::EndFrame();
        }
    }
    void Load(int id = 1) {
        gc->ClearLevelFlag();
        gc->LoadLevel(id, [this] { gc->ShowPlayPanel(); });
    }
    UnitMovement* Unit() { return gc->curUnit.get(); }
    testsupport::TempDir assets;
    World w;
    GameCtrl* gc = nullptr;
};
}  // namespace

TEST_F(LifecycleTest, WalkingToTheGoalWinsOnceAndRecordsTheTime) {
    Load();
    ASSERT_NE(gc->curGameLevel.get(), nullptr);
    EXPECT_EQ(gc->gameState, EGameState::Game);
    EXPECT_EQ(gc->curLevelId, 1);
    EXPECT_NEAR(Unit()->transform()->position().x, 0, 1e-4);
    EXPECT_EQ(Unit()->MoveSpeed(), 4);
    Frames(1);
    Input::SetKey(Key::Right, true);
    int frames = 0;
    while (gc->gameState == EGameState::Game && frames < 150) {
        Frames(1);
        ++frames;
    }
    Input::SetKey(Key::Right, false);
    EXPECT_EQ(gc->gameState, EGameState::GameOver);  // the goal's bubbles talk for 1.5 s
    EXPECT_FALSE(gc->runEnded());
    Frames(46);
    EXPECT_TRUE(gc->runEnded());
    EXPECT_TRUE(gc->gameResult);
    float t = gc->GetClearTime(1);
    EXPECT_GT(t, 2.0f);
    EXPECT_LT(t, 5.0f);
    EXPECT_FLOAT_EQ(t * 100, std::round(t * 100));
    Frames(31);
    EXPECT_EQ(gc->gameState, EGameState::Menu);  // the result hand-over after 1 s
    // A second end of the same run changes nothing.
    gc->GameOver(false, false);
    EXPECT_TRUE(gc->gameResult);
}

TEST_F(LifecycleTest, ALossCannotBeTurnedIntoAWinAndWinTwiceDoesNothingMore) {
    Load();
    Frames(3);
    auto* result = gc->curGameLevel->gameObject()->transform()->Find("Result")->gameObject()->GetComponent<EventResult>();
    result->Lose();
    EXPECT_EQ(gc->gameState, EGameState::GameOver);
    gc->gameState = EGameState::Game;  // e.g. the pause panel's continue within the second
    result->Win();
    gc->GameOver(true, true);  // e.g. the tip panel's skip
    EXPECT_FALSE(gc->gameResult);
    EXPECT_EQ(gc->GetClearTime(1), 0);
    Frames(40);
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    Load();
    Frames(2);
    result = gc->curGameLevel->gameObject()->transform()->Find("Result")->gameObject()->GetComponent<EventResult>();
    result->Win();
    result->Win();
    EXPECT_TRUE(gc->gameResult);
}

TEST_F(LifecycleTest, ClearTimeAccumulatesAcrossCheckpointRestarts) {
    Load();
    Frames(2);
    gc->curFlagTime = 20;  // two failed runs of 10 s before
    gc->levelStartTime = Time::time() - 5;
    gc->GameOver(true, false);
    EXPECT_NEAR(gc->GetClearTime(1), 25, 0.05);
    Frames(40);
    Load();  // a plain restart clears the checkpoint time
    Frames(2);
    gc->levelStartTime = Time::time() - 4;
    gc->GameOver(true, false);
    EXPECT_NEAR(gc->GetClearTime(1), 4, 0.05);
}

TEST_F(LifecycleTest, CheckpointRestartPutsTheUnitOnTheFlag) {
    Load();
    Frames(2);
    Input::SetKey(Key::Right, true);
    while (gc->curLevelFlagIndex < 0 && Time::time() < 10) Frames(1);
    Input::SetKey(Key::Right, false);
    EXPECT_EQ(gc->curLevelFlagIndex, 0);
    gc->curGameLevel->gameObject()->transform()->Find("Result")->gameObject()->GetComponent<EventResult>()->Lose();
    Frames(40);
    gc->ResetCurLevel();  // keeps the checkpoint
    EXPECT_NEAR(Unit()->transform()->position().x, 3, 1e-3);
    Load();  // as the level select: from the start
    EXPECT_NEAR(Unit()->transform()->position().x, 0, 1e-3);
}

TEST_F(LifecycleTest, InterstitialPacingAndTheIdsWithoutAnAsset) {
    int shown = 0;
    Log::SetSink([&](LogLevel, std::string_view m) { shown += m == "显示插屏"; });
    gc->adShowCountDown = 3;
    gc->curLevelId = 5;
    for (int i = 0; i < 8; ++i) gc->ShowResultPanel();
    EXPECT_EQ(shown, 2);  // the 4th and the 8th
    gc->curLevelId = 1;
    gc->ShowResultPanel();
    EXPECT_EQ(shown, 2);
    Log::SetSink({});
    // An id the catalogue lacks: logged, nothing changes.
    gc->gameState = EGameState::Menu;
    gc->LoadLevel(9999, nullptr);
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    // The placeholder slot: no load, the state stays.
    gc->LoadLevel(371, [] {});
    EXPECT_EQ(gc->curGameLevel.get(), nullptr);
    EXPECT_EQ(gc->gameState, EGameState::Menu);
    // A missing level asset is one clear error and no crash.
    std::filesystem::remove(assets.File("WLevel/Level_Easy3Wall.json"));
    Resources::ClearCache();
    int before = Log::errorCount();
    gc->LoadLevel(3, [] {});
    EXPECT_EQ(Log::errorCount(), before + 1);
    EXPECT_EQ(gc->curGameLevel.get(), nullptr);
}

TEST_F(LifecycleTest, LoadingLevel101CompletesTheEasyAchievementOnce) {
    testsupport::WriteFile(assets.File("WLevel/Level_NormalDownMap1.json"), std::string(kLevel));
    Resources::ClearCache();
    Load(101);
    const AchievementData* a = AchievementCtrl::Instance()->GetAchievementData(AchievementType::LevelCompleteEasy);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isComplete);
    Load(101);
    EXPECT_TRUE(a->isComplete);
}

// The run's end names the innermost trigger whose events reached the game over, also when the victory
// chain finishes after that trigger has returned; a bare call names its caller.
TEST_F(LifecycleTest, TheEndOfARunNamesTheTriggerThatCausedIt) {
    testsupport::WriteFile(assets.File("WLevel/Level_EasyGuide2.json"), R"({"kind":"level","root":{"name":"Level_EasyGuide2",
      "components":[{"type":"GameLevel","posTsf":"Start","posTarget":"Target","boundaryLeft":0,"boundaryRight":20}],
      "children":[
        {"name":"Start","pos":[1,0.5]},
        {"name":"Target","pos":[8,0]},
        {"name":"Floor","pos":[5,-0.5],"components":[{"type":"BoxCollider2D","size":[40,1]}]},
        {"name":"Outer","components":[{"type":"TriggerCounter","needCount":1,"m_voidEvent":["Inner:TriggerCounter.AddCount1"]}]},
        {"name":"Inner","components":[{"type":"TriggerCounter","needCount":1,"m_voidEvent":["Result:EventResult.Jump"]}]},
        {"name":"Delayed","components":[{"type":"TriggerCounter","needCount":1,"m_voidEvent":["Queue:EventQueue.TriggerEventQueue"]}]},
        {"name":"Queue","components":[{"type":"EventQueue","delay":0.5,"eventQueue":[["Result:EventResult.Lose"]]}]},
        {"name":"Result","components":[{"type":"EventResult"}]}]}})");
    Load(2);
    ASSERT_NE(gc->curGameLevel.get(), nullptr);
    Frames(3);
    Transform* root = gc->curGameLevel->transform();
    root->Find("Outer")->gameObject()->GetComponent<TriggerCounter>()->AddCount1();
    EXPECT_FALSE(gc->runEnded());  // the jump, the spin and the sink come first
    Frames(40);
    ASSERT_TRUE(gc->runEnded());
    const RunEnd& won = gc->lastEnd();
    EXPECT_TRUE(won.won);
    EXPECT_FALSE(won.skip);
    EXPECT_EQ(won.cause, "Level_EasyGuide2/Inner");
    EXPECT_EQ(won.component, "TriggerCounter");
    EXPECT_EQ(won.by, "EventResult.Down");
    EXPECT_GT(won.time, 0.7);
    EXPECT_LT(won.time, w.time());
    ASSERT_TRUE(won.hasUnit);
    EXPECT_NEAR(won.unit.x, 1, 0.1);

    Frames(40);
    Load(2);
    Frames(3);
    gc->curGameLevel->transform()->Find("Result")->gameObject()->GetComponent<EventResult>()->Lose();
    const RunEnd& lost = gc->lastEnd();
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.cause, "Level_EasyGuide2/Result");
    EXPECT_EQ(lost.component, "EventResult");
    EXPECT_EQ(lost.by, "EventResult.FailJump");

    // A sequence's steps run after the trigger that started it has returned; it stays the cause.
    Frames(40);
    Load(2);
    Frames(3);
    gc->curGameLevel->transform()->Find("Delayed")->gameObject()->GetComponent<TriggerCounter>()->AddCount1();
    EXPECT_FALSE(gc->runEnded());
    Frames(20);
    ASSERT_TRUE(gc->runEnded());
    EXPECT_EQ(gc->lastEnd().cause, "Level_EasyGuide2/Delayed");
    EXPECT_EQ(gc->lastEnd().by, "EventResult.FailJump");
}
