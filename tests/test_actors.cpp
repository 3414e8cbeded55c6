// The player's unit through the real frame loop and physics: jump feel, ground rules, steering,
// the on-screen buttons, the follow camera, determinism.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "actors/ControlButtons.h"
#include "actors/FollowCamera.h"
#include "actors/UnitMovement.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/GameCtrl.h"

using namespace eng;

namespace {
// A floor from x -20 to 20 with its top at y 0, a ledge at x 5 (floor ends), a trigger-only platform.
const char* kStage = R"({"kind":"scene","objects":[
  {"name":"GameCtrl","components":[{"type":"GameCtrl"},{"type":"SandboxCtrl"}]},
  {"name":"Main Camera","components":[{"type":"Camera"},{"type":"FollowCamera","target":"Unit","maxLeft":-3,"minRight":12}]},
  {"name":"Floor","pos":[-7.5,-0.5],"components":[{"type":"BoxCollider2D","size":[25,1]}]},
  {"name":"Low","pos":[0,-10.5],"components":[{"type":"BoxCollider2D","size":[80,1]}]},
  {"name":"Cloud","pos":[30,-0.25],"components":[{"type":"BoxCollider2D","size":[6,0.5],"isTrigger":true}]},
  {"prefab":"Prefabs/Unit","name":"Unit","pos":[0,0.5]},
  {"name":"UIRootCanvas","components":[{"type":"Canvas"},{"type":"CanvasScaler","referenceResolution":[1920,1080],"matchWidthOrHeight":1}],
   "children":[{"prefab":"Prefabs/Controls/OnScreenControls","name":"Controls","set":{
     "LeftBtn:ButtonPress":{"m_voidEvent":[{"call":"Unit:UnitMovement.Move","arg":-1.0}],"m_ExitEvent":[{"call":"Unit:UnitMovement.Move","arg":0.0}]},
     "RightBtn:ButtonPress":{"m_voidEvent":[{"call":"Unit:UnitMovement.Move","arg":1.0}],"m_ExitEvent":[{"call":"Unit:UnitMovement.Move","arg":0.0}]},
     "JumpBtn:ButtonDown":{"onButtonDown":["Unit:UnitMovement.Jump"],"onButtonUp":[{"call":"Unit:UnitMovement.SwitchGravityScale","arg":false}]}}}]}
]})";

class ActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().Reset(true);
        Input::Reset();
        testsupport::WriteFile(assets.File("Scenes/Stage.json"), kStage);
        // The real unit and controls, copied beside the test stage.
        for (const char* f : {"Prefabs/Unit.json", "Prefabs/Controls/OnScreenControls.json", "Anim/Unit.json"})
            testsupport::WriteFile(assets.File(f), testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/" + f));
        Resources::SetRoot(assets.path());
        Prefs::Open("");
        ASSERT_TRUE(SceneLoader::LoadScene("Stage"));
        Frames(3);
        unit = w.FindByPath("Unit")->GetComponent<UnitMovement>();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override {
        Prefs::Close();
        Input::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.Frame();
            Input::EndFrame();
        }
    }
    float Y() const { return unit->transform()->position().y; }
    float X() const { return unit->transform()->position().x; }
    // Highest y reached while running n frames.
    float PeakOver(int n) {
        float peak = Y();
        for (int i = 0; i < n; ++i) {
            Frames(1);
            peak = std::max(peak, Y());
        }
        return peak;
    }
    testsupport::TempDir assets;
    World w;
    UnitMovement* unit = nullptr;
};
}  // namespace

TEST_F(ActorTest, HeldJumpRisesAboutTwoAndThreeQuarterUnitsAndAShortHopClearlyLess) {
    float ground = Y();
    Input::SetKey(Key::Space, true);
    float held = PeakOver(40) - ground;
    // v^2 / (2 g 6) = 2.75 analytically; the 50 Hz integration lands a little below.
    EXPECT_GT(held, 2.45f);
    EXPECT_LT(held, 2.8f);
    Input::SetKey(Key::Space, false);
    Frames(40);
    ASSERT_NEAR(Y(), ground, 0.05f);
    Input::SetKey(Key::Space, true);
    Frames(2);  // about 0.05 s
    Input::SetKey(Key::Space, false);
    float hop = PeakOver(40) - ground;
    EXPECT_LT(hop, held * 0.75f);
    EXPECT_GT(hop, 0.3f);
}

TEST_F(ActorTest, DoubleJumpButNoAirJumpAfterWalkingOffALedge) {
    unit->m_JumpCount = 2;
    float ground = Y();
    unit->Jump();
    EXPECT_EQ(unit->m_CurrentJumpCount, 1) << unit->IsGrounded();
    Frames(12);
    EXPECT_EQ(unit->m_CurrentJumpCount, 1) << Y();
    unit->Jump();  // in the air, the second jump of two
    EXPECT_EQ(unit->m_CurrentJumpCount, 2);
    unit->Jump();  // a third is refused
    EXPECT_EQ(unit->m_CurrentJumpCount, 2);
    float peak = PeakOver(20) - ground;
    EXPECT_GT(peak, 3.5f);
    Frames(60);
    EXPECT_EQ(unit->m_CurrentJumpCount, 0);
    // Walk off the end of the floor at x 5 without jumping: no jump until landing.
    unit->transform()->SetPosition({4, 0.5, 0});
    Frames(2);
    unit->Move(1);
    Frames(8);
    unit->Move(0);
    Frames(3);
    ASSERT_FALSE(unit->IsGrounded()) << X() << " " << Y();
    ASSERT_LT(Y(), 0.4f);
    unit->Jump();
    EXPECT_EQ(unit->m_CurrentJumpCount, 0);
}

TEST_F(ActorTest, GroundRulesForTriggersAndTheUnitsOwnCollider) {
    struct Case {
        bool jumpOnTrigger, queriesHitTriggers, grounded;
    } cases[] = {{false, false, false}, {false, true, false}, {true, true, true}, {true, false, false}};
    for (auto& c : cases) {
        unit->jumpOnTrigger = c.jumpOnTrigger;
        Physics2D::SetQueriesHitTriggers(c.queriesHitTriggers);
        // Standing inside the top of the trigger-only cloud (its top at y 0): does it count as ground?
        unit->transform()->SetPosition({30, 0.5, 0});
        unit->Rig()->SetVelocity({0, 0});
        unit->Rig()->SetGravityScale(0);
        Frames(2);
        EXPECT_EQ(unit->IsGrounded(), c.grounded) << c.jumpOnTrigger << c.queriesHitTriggers;
    }
    Physics2D::SetQueriesHitTriggers(false);
    // In open air the rays see only the unit's own collider: no ground.
    unit->transform()->SetPosition({0, 5, 0});
    Frames(2);
    EXPECT_FALSE(unit->GroundCheck({0, 5.55f}));
}

TEST_F(ActorTest, KeysAndOnScreenButtonsSteerWithTwoFingersAtOnce) {
    // Keys: holding right then pressing left turns left; releasing left goes right again.
    Input::SetKey(Key::Right, true);
    Frames(5);
    EXPECT_GT(unit->AimSpeed(), 0);
    Input::SetKey(Key::Left, true);
    Frames(2);
    EXPECT_LT(unit->AimSpeed(), 0);
    EXPECT_EQ(unit->bodyRoot->transform()->localScale().x, -1);
    Input::SetKey(Key::Left, false);
    Frames(2);
    EXPECT_GT(unit->AimSpeed(), 0);
    Input::SetKey(Key::Right, false);
    Frames(2);
    EXPECT_EQ(unit->AimSpeed(), 0);

    // Fingers: screen 1920x1080 at reference scale; right button centred near (455, 945), jump near (1700, 940).
    float x0 = X(), y0 = Y();
    Input::Pointer({0, PointerPhase::Down, {455, 945}});
    Frames(10);
    EXPECT_GT(X(), x0 + 1);
    Input::Pointer({1, PointerPhase::Down, {1700, 940}});
    Frames(6);
    EXPECT_GT(Y(), y0 + 1);  // jumping while still walking right
    EXPECT_GT(unit->AimSpeed(), 0);
    Input::Pointer({1, PointerPhase::Up, {1700, 940}});
    Input::Pointer({0, PointerPhase::Up, {455, 945}});
    Frames(2);
    EXPECT_EQ(unit->AimSpeed(), 0);
}

TEST_F(ActorTest, ButtonEdgeCases) {
    auto* left = w.FindByPath("UIRootCanvas/Controls/LeftBtn")->GetComponent<ButtonPress>();
    auto* jump = w.FindByPath("UIRootCanvas/Controls/JumpBtn")->GetComponent<ButtonDown>();
    int downs = 0, exits = 0, held = 0, jumpDowns = 0;
    left->OnDownEvent.AddListener(Delegate<void()>::From(&downs, &downs, [&] { ++downs; }));
    left->m_ExitEvent.AddListener(Delegate<void()>::From(&exits, &exits, [&] { ++exits; }));
    left->m_voidEvent.AddListener(Delegate<void()>::From(&held, &held, [&] { ++held; }));
    jump->onButtonDown.AddListener(Delegate<void()>::From(&jumpDowns, &jumpDowns, [&] { ++jumpDowns; }));
    // Press and release within one frame: down and exit, no held event.
    Input::Pointer({0, PointerPhase::Down, {185, 945}});
    Input::Pointer({0, PointerPhase::Up, {185, 945}});
    Frames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_GE(exits, 1);
    EXPECT_EQ(held, 0);
    // IsDown only in the frame of the press.
    left->PressDown();
    EXPECT_TRUE(left->IsDown());
    Frames(1);
    EXPECT_FALSE(left->IsDown());
    EXPECT_TRUE(left->IsPress());
    left->Release();
    // A second press of the jump button before a release: event again, flag not set again.
    jump->PressDown();
    Frames(1);
    jump->PressDown();
    EXPECT_EQ(jumpDowns, 2);
    EXPECT_FALSE(jump->isButtonDown);
}

// A held control shows it: its picture turns to the pressed one while a finger holds it, and back
// when the finger lifts or (for a held button) slides off.
TEST_F(ActorTest, HeldControlsShowThePressedPicture) {
    const struct {
        const char* path;
        Vec2 at;
        bool slideOffReleases;
    } controls[] = {{"UIRootCanvas/Controls/LeftBtn", {185, 945}, true},
                    {"UIRootCanvas/Controls/RightBtn", {455, 945}, true},
                    {"UIRootCanvas/Controls/JumpBtn", {1700, 940}, false}};
    for (auto& c : controls) {
        GameObject* go = w.FindByPath(c.path);
        ASSERT_NE(go, nullptr) << c.path;
        auto* img = go->GetComponent<Image>();
        auto* look = go->GetComponent<ControlButtonLook>();
        ASSERT_TRUE(img && look) << c.path;
        const std::string normal = img->sprite;
        ASSERT_FALSE(look->pressedSprite.empty()) << c.path;
        ASSERT_NE(look->pressedSprite, normal) << c.path;

        Input::Pointer({0, PointerPhase::Down, c.at});
        Frames(1);
        EXPECT_EQ(img->sprite, look->pressedSprite) << c.path;
        Frames(5);
        EXPECT_EQ(img->sprite, look->pressedSprite) << c.path << " while held";
        Input::Pointer({0, PointerPhase::Up, c.at});
        Frames(1);
        EXPECT_EQ(img->sprite, normal) << c.path << " after the release";

        Input::Pointer({0, PointerPhase::Down, c.at});
        Frames(1);
        Input::Pointer({0, PointerPhase::Move, {960, 300}});
        Frames(1);
        EXPECT_EQ(img->sprite, c.slideOffReleases ? normal : look->pressedSprite) << c.path << " after sliding off";
        Input::Pointer({0, PointerPhase::Up, {960, 300}});
        Frames(1);
        EXPECT_EQ(img->sprite, normal) << c.path;
        EXPECT_FALSE(look->ShowsHeld()) << c.path;
    }
}

TEST_F(ActorTest, FollowCameraEasesSixPercentAStepWithinItsLimits) {
    auto* cam = w.FindByPath("Main Camera")->GetComponent<FollowCamera>();
    cam->ForceToTarget();
    EXPECT_FLOAT_EQ(cam->transform()->position().x, 0);
    EXPECT_FLOAT_EQ(cam->transform()->position().y, 0);
    unit->transform()->SetPosition({10, 0.5, 0});
    cam->FixedUpdate();
    EXPECT_NEAR(cam->transform()->position().x, 0.6f, 1e-4);  // 6 % of 10
    unit->transform()->SetPosition({-10, 0.5, 0});
    cam->ForceToTarget();
    EXPECT_FLOAT_EQ(cam->transform()->position().x, -3);  // held at maxLeft
    auto* other = w.CreateObject("Other");
    other->transform()->SetPosition({8, 0, 0});
    cam->LockCameraOn(other);
    cam->ForceToTarget();  // snaps to the target, not the lock
    EXPECT_FLOAT_EQ(cam->transform()->position().x, -3);
    cam->FixedUpdate();
    EXPECT_GT(cam->transform()->position().x, -3);  // eases toward the lock target
}

TEST(ActorDeterminism, TheSameReplayGivesByteIdenticalTraces) {
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("r.replay"), "0.3 key down Right\n1.0 down jump\n1.4 up jump\n1.5 key up Right\n2.0 down left\n2.6 up left\n");
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        auto r = testsupport::RunTarvo({"--headless", "--scene", "Sandbox", "--data-dir", d.File("data" + std::to_string(i)), "--replay",
                                        d.File("r.replay"), "--seconds", "3", "--trace", d.File("t" + std::to_string(i))});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        traces[i] = testsupport::ReadFile(d.File("t" + std::to_string(i)));
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_NE(traces[0].find(" Game\n"), std::string::npos);
}
