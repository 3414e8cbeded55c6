/*
 * Gives each test a small running scene and clears the engine's shared state afterwards. SetUp
 * fills a temporary asset folder, points the resource loader at it, loads the scene and runs
 * frames until the unit rests on a floor added in code. A test then adopts a fixture with Level,
 * looks inside it with At and moves time with Frames or Seconds, all on the one World held here.
 * TearDown resets tweens, prefs, input, physics settings and cached resources, because these are
 * reached through static calls and would carry over into the next test.
 */
#pragma once
// A game stage for scripting tests: the game controller in play, the main camera with its follower,
// the player's unit and the on-screen controls bound to it, as the game scene has them. Level
// fixtures from tests/fixtures/scripting are loaded on top of it.
#include <string>
#include <vector>

#include "TestSupport.h"
#include "actors/ControlButtons.h"
#include "actors/UnitMovement.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/GameCtrl.h"
#include "test_trigger_helpers.h"

namespace scripting_test {

// Bindings name their target as object, component and method, so the unit has to keep the name
// Unit. A move button sends -1 or 1 through its first event and 0 through its exit event, which is
// what stops the unit.
inline const char* kStageScene = R"({"kind":"scene","objects":[
  {"name":"GameCtrl","components":[{"type":"GameCtrl","curUnit":"Unit","curUnitAnimation":"Unit/Anim","followCamera":"Main Camera"},
                                    {"type":"SandboxCtrl"}]},
  {"name":"SoundManager","components":[{"type":"SoundManager"}]},
  {"name":"Main Camera","components":[{"type":"Camera"},{"type":"FollowCamera","target":"Unit","maxLeft":-50,"minRight":50}]},
  {"prefab":"Prefabs/Unit","name":"Unit","pos":[0,0.5]},
  {"name":"UIRootCanvas","components":[{"type":"Canvas"},{"type":"CanvasScaler","referenceResolution":[1920,1080],"matchWidthOrHeight":1}],
   "children":[{"prefab":"Prefabs/Controls/OnScreenControls","name":"Controls","set":{
     "LeftBtn:ButtonPress":{"m_voidEvent":[{"call":"Unit:UnitMovement.Move","arg":-1.0}],"m_ExitEvent":[{"call":"Unit:UnitMovement.Move","arg":0.0}]},
     "RightBtn:ButtonPress":{"m_voidEvent":[{"call":"Unit:UnitMovement.Move","arg":1.0}],"m_ExitEvent":[{"call":"Unit:UnitMovement.Move","arg":0.0}]},
     "JumpBtn:ButtonDown":{"onButtonDown":["Unit:UnitMovement.Jump"],"onButtonUp":[{"call":"Unit:UnitMovement.SwitchGravityScale","arg":false}]}}}]}
]})";

class Stage : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Services::Get().Reset(true);
        eng::Input::Reset();
        testsupport::WriteFile(assets.File("Scenes/Stage.json"), kStageScene);
        for (const char* f : {"Prefabs/Unit.json", "Prefabs/Controls/OnScreenControls.json", "Anim/Unit.json"})
            testsupport::WriteFile(assets.File(f), testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/" + f));
        for (const char* f : {"Sound/Spring.wav", "Sound/TriggerButton.wav"})
            testsupport::WriteFile(assets.File(f), testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/" + f));
        eng::Resources::SetRoot(assets.path());
        eng::Prefs::Open("");
        ASSERT_TRUE(eng::SceneLoader::LoadScene("Stage"));
        Frames(2);
        unit = w.FindByPath("Unit")->GetComponent<UnitMovement>();
        ASSERT_NE(unit, nullptr);
        // A floor under the whole stage, its top at y 0.
        eng::GameObject* floor = w.CreateObject("Floor");
        // The box is 1 high and centred at -0.5, so its top is -0.5 + 0.5 = 0; it spans x -100 to
        // 100.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<eng::BoxCollider2D>()->SetSize({200, 1});
        Frames(20);  // the unit lands
    }
    void TearDown() override {
        eng::Tweens::KillAll();
        eng::Prefs::Close();
        eng::Input::Reset();
        eng::Physics2D::ResetSettings();
        eng::Resources::ClearCache();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.Frame();
            // Input is closed after the world has run, so components see this frame's input before
            // it ends.
            eng::Input::EndFrame();
        }
    }
    // Thirty frames make a second; adding 0.5 rounds to the nearest frame, so 0.8 s gives
    // int(24.5) = 24.
    void Seconds(double s) { Frames(int(s * 30 + 0.5)); }
    // A level fixture, adopted on the stage; nullptr (with a test failure) when it does not load.
    eng::GameObject* Level(const std::string& name) {
        std::string text = testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/../tests/fixtures/scripting/" + name + ".json");
        std::vector<std::string> errors;
        eng::GameObject* root = LoadLevelText(text, errors, "fixtures/scripting/" + name + ".json");
        // EXPECT does not stop the test, so callers still have to check the result before using
        // it.
        EXPECT_NE(root, nullptr) << (errors.empty() ? "" : errors.front());
        return root;
    }
    static eng::GameObject* At(eng::GameObject* root, const char* path) {
        eng::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    eng::Vec3 UnitPos() const { return unit->transform()->position(); }
    GameCtrl* Game() const { return GameCtrl::Instance(); }

    // Declared before the world and so destroyed after it: the files outlast the objects loaded
    // from them.
    testsupport::TempDir assets;
    eng::World w;
    // Belongs to the scene, not to the fixture; set by SetUp.
    UnitMovement* unit = nullptr;
};

}  // namespace scripting_test
