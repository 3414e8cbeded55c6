// Fixture levels on the game stage with the real unit and on-screen controls.
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "scripting/NPCMovement.h"
#include "scripting/Triggers.h"
#include "scripting/UnitEvents.h"
#include "test_trigger_stage.h"

using namespace eng;
using namespace scripting_test;

namespace {

class StageLevel : public Stage {};

// The button has to disappear within the press itself, before a frame runs, without cutting off
// the other listeners of that same press.
TEST_F(StageLevel, JumpButtonVanishesAfterOnePress) {
    GameObject* root = Level("jump_once");
    ASSERT_NE(root, nullptr);
    Frames(1);
    GameObject* jumpBtn = w.FindByPath("UIRootCanvas/Controls/JumpBtn");
    ASSERT_NE(jumpBtn, nullptr);
    // Taken after SetUp has let the unit land, so the later height is measured from rest.
    const float ground = UnitPos().y;
    ASSERT_TRUE(PressControl("jump", true));
    EXPECT_FALSE(jumpBtn->activeSelf());
    EXPECT_EQ(At(root, "Heard")->GetComponent<TriggerCounter>()->curCount, 1);  // the last press still reached everyone
    Frames(6);
    EXPECT_GT(UnitPos().y, ground + 0.5f);  // and the unit jumped
    Frames(40);
    // PressControl reports false for a hidden button, and the jump count below stays at 1.
    EXPECT_FALSE(PressControl("jump", true));  // no jump button to press any more
    EXPECT_EQ(At(root, "JumpLimit")->GetComponent<EventJumpCount>()->curJumpCount, 1);
}

TEST_F(StageLevel, CameraTurnsUpsideDownWhenTheUnitReachesThePlate) {
    GameObject* root = Level("camera_flip");
    ASSERT_NE(root, nullptr);
    Transform* cam = Camera::main()->transform();
    ASSERT_TRUE(PressControl("right", true));
    // The button is held for 24 frames, long enough to carry the unit past x 3.2 and onto the
    // plate.
    Seconds(0.8);
    PressControl("right", false);
    ASSERT_GT(UnitPos().x, 3.2f);
    EXPECT_EQ(At(root, "Plate")->GetComponent<TriggerCollision>()->triggerCount, 1);
    Seconds(1);
    // The wide band only shows that the turn is gradual and still under way; it does not pin down
    // its curve.
    const float half = cam->eulerAngles().z;
    EXPECT_GT(half, 20);
    EXPECT_LT(half, 175);
    Seconds(1.2);
    EXPECT_NEAR(cam->eulerAngles().z, 180, 0.01f);
    PressControl("left", true);  // fires once per press, half a second later
    PressControl("left", false);
    // At 0.3 s the half-second delay is still running; the next 0.3 s bring it to 0.6 s, by which
    // time the camera is upright again.
    Seconds(0.3);
    EXPECT_NEAR(cam->eulerAngles().z, 180, 0.01f);
    Seconds(0.3);
    EXPECT_NEAR(cam->eulerAngles().z, 0, 0.01f);
}

TEST_F(StageLevel, CreatureWalksUpToTheUnitOnlyWhileTheUnitIsInItsZone) {
    GameObject* root = Level("creature_zone");
    ASSERT_NE(root, nullptr);
    GameObject* dog = At(root, "Dog");
    auto* npc = dog->GetComponent<NPCMovement>();
    Animator* ani = At(root, "Dog/Anim")->GetComponent<Animator>();
    Seconds(2);
    EXPECT_TRUE(npc->m_Idling);  // the unit at x 0 is outside the zone (6 .. 14)
    EXPECT_NEAR(dog->transform()->position().x, 12, 0.05f);
    EXPECT_FALSE(At(root, "DogZone")->GetComponent<BoxCollider2D>()->enabled());  // read once, then off

    // Now inside the zone. The creature walks left from 12 and stops at 9.5, which is 1.5 short of
    // the unit.
    unit->transform()->SetPosition({8, 0.5f, 0});
    Frames(3);
    EXPECT_FALSE(npc->m_Idling);
    EXPECT_TRUE(ani->GetBool("Moving"));
    Seconds(3);
    EXPECT_NEAR(dog->transform()->position().x, 9.5f, 0.1f);  // beside the unit, m_AimTargetDistance away
    EXPECT_FALSE(ani->GetBool("Moving"));

    // Beyond the zone's right edge at 14: the creature goes idle where it stands and does not
    // return to its start.
    unit->transform()->SetPosition({30, 0.5f, 0});
    Seconds(1);
    EXPECT_TRUE(npc->m_Idling);
    EXPECT_NEAR(dog->transform()->position().x, 9.5f, 0.1f);

    npc->StopMove();
    // Inside the zone again, so without StopMove the creature would walk on towards 8.5.
    unit->transform()->SetPosition({7, 0.5f, 0});
    Seconds(1);
    EXPECT_NEAR(dog->transform()->position().x, 9.5f, 0.1f);  // stopped for good
    npc->BackToInitPos();
    // Compared with no frame in between, so the return to the start is immediate and exact.
    EXPECT_EQ(dog->transform()->position(), (Vec3{12, 0.45f, 0}));
}

TEST_F(StageLevel, CreaturePushedOutOfItsZoneWalksBack) {
    GameObject* root = Level("creature_zone");
    ASSERT_NE(root, nullptr);
    GameObject* dog = At(root, "Dog");
    Frames(2);
    // The zone begins at x 6, so the creature has to walk at least 4 to the right before it may
    // idle.
    dog->transform()->SetPosition({2, 0.45f, 0});  // outside, while the unit is away
    Seconds(2);
    EXPECT_GT(dog->transform()->position().x, 6);
    EXPECT_TRUE(dog->GetComponent<NPCMovement>()->m_Idling);
}

// Needs no level: the triggers are added to bare objects and hear the stage's own controls.
TEST_F(StageLevel, ButtonTriggersListenOnlyWhileEnabled) {
    auto* left = w.CreateObject("L")->AddComponent<TriggerLeftBtnPress>();
    auto* right = w.CreateObject("R")->AddComponent<TriggerRightBtnPress>();
    auto* move = w.CreateObject("M")->AddComponent<TriggerPlayerMoveCallBack>();
    auto* jump = w.CreateObject("J")->AddComponent<TriggerPlayerJumpCallback>();
    Frames(1);
    PressControl("left", true);
    Frames(10);  // held: still one press
    PressControl("left", false);
    PressControl("right", true);
    PressControl("right", false);
    PressControl("jump", true);
    PressControl("jump", false);
    EXPECT_EQ(left->triggerCount, 1);
    EXPECT_EQ(right->triggerCount, 1);
    // The move trigger counts left and right presses alike, hence 2 for one of each.
    EXPECT_EQ(move->triggerCount, 2);
    EXPECT_EQ(jump->triggerCount, 1);
    // Covers both ways to silence a trigger: an inactive object and a disabled component.
    left->gameObject()->SetActive(false);
    move->SetEnabled(false);
    PressControl("left", true);
    PressControl("left", false);
    EXPECT_EQ(left->triggerCount, 1);
    EXPECT_EQ(move->triggerCount, 2);
    left->gameObject()->SetActive(true);
    PressControl("left", true);
    // Activating the object again resumes listening; the press made meanwhile is not counted
    // later.
    EXPECT_EQ(left->triggerCount, 2);
}

}  // namespace
