// Unit and state events on the real unit: steering, jumps, control, props, keys, places, sounds.
#include "actors/FollowCamera.h"
#include "actors/UnitAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/SoundManager.h"
#include "game/GameLevel.h"
#include "scripting/Conditions.h"
#include "scripting/LookEvents.h"
#include "scripting/MoveEvents.h"
#include "scripting/UnitEvents.h"
#include "test_trigger_stage.h"

using namespace eng;
using namespace scripting_test;

namespace {

// Add puts each event on a new object of its own, never on the unit. The events therefore have to
// reach the unit through the game's curUnit, which the last test clears to show what happens
// without it.
class UnitEvents : public Stage {
protected:
    template <class T>
    T* Add(const std::string& name = "Events") {
        return w.CreateObject(name)->AddComponent<T>();
    }
};

// The aim speed changes inside the call, so no frames are needed between steering and checking.
// Both events write the same value, and the later call wins.
TEST_F(UnitEvents, UnitCtrlAndChangeDirectionSteerTheCurrentUnit) {
    auto* ctrl = Add<EventUnitCtrl>();
    auto* dir = Add<EventChangeMoveDirection>();
    ctrl->Move(1);
    EXPECT_FLOAT_EQ(unit->AimSpeed(), unit->MoveSpeed());
    dir->ChangeDirection(-1);
    EXPECT_FLOAT_EQ(unit->AimSpeed(), -unit->MoveSpeed());
    // The unit is told to stop before the jump, so that its height is measured over the same spot.
    ctrl->Move(0);
    EXPECT_FLOAT_EQ(unit->AimSpeed(), 0);
    const float ground = UnitPos().y;
    ctrl->Jump();
    Frames(6);
    EXPECT_GT(UnitPos().y, ground + 0.5f);
}

// Jumps are counted through the unit's own m_OnJump, so attempts that the unit refuses do not
// count. An attempt comes every 0.3 s, which gives at most ten in three seconds.
TEST_F(UnitEvents, AutoJumpRepeatsUntilStoppedOrDisabled) {
    auto* a = Add<EventAutoJump>();
    int jumps = 0;
    Listen(unit->m_OnJump, [&] { ++jumps; });
    a->AutoJump();
    a->AutoJump();  // already running: nothing more
    EXPECT_TRUE(a->isJump);
    Seconds(3);
    const int running = jumps;
    EXPECT_GE(running, 2);   // one jump per landing: most repetitions are refused in the air
    EXPECT_LE(running, 10);  // two chains would not stay within one every 0.3 s
    a->StopJump();
    EXPECT_FALSE(a->isJump);
    // Two seconds cover more than six repeat intervals, so a chain that was still alive would have
    // jumped again.
    Seconds(2);
    EXPECT_EQ(jumps, running);
    a->AutoJump();
    Seconds(1);
    EXPECT_GT(jumps, running);
    // Disabling has to end the chain and clear isJump, just as StopJump does.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isJump);
    const int stopped = jumps;
    Seconds(2);
    EXPECT_EQ(jumps, stopped);
}

TEST_F(UnitEvents, JumpHightUsesItsSpeedAndTheForcedOneWorksInTheAir) {
    auto* j = Add<EventJumpHight>();
    j->jumpSpeed = 10;
    j->JumpHight();
    EXPECT_FLOAT_EQ(unit->Rig()->gravityScale(), 4);
    EXPECT_FLOAT_EQ(unit->Rig()->velocity().y, 10);
    // Three frames of gravity bring the upward speed below 10, so a jump that was wrongly accepted
    // would show as exactly 10 again.
    Frames(3);
    j->JumpHight();  // airborne and the jump count used: refused
    EXPECT_LT(unit->Rig()->velocity().y, 10);
    // With the count back at 0, the only thing left that could refuse the jump is being in the
    // air, which is the rule ForceJumpHight skips.
    unit->m_CurrentJumpCount = 0;
    j->ForceJumpHight();  // no ground rule
    EXPECT_FLOAT_EQ(unit->Rig()->velocity().y, 10);
}

TEST_F(UnitEvents, UnitControlSwitchesTheControllerAndTheAnimation) {
    auto* c = Add<EventSetUnitControl>();
    // With mEnable false, the controller and the animation end up off without any method of the
    // event being called.
    c->mEnable = false;
    auto* anim = unit->gameObject()->GetComponentInChildren<UnitAnimation>();
    ASSERT_NE(anim, nullptr);
    unit->Move(1);
    Frames(5);
    const float vx = unit->Rig()->velocity().x;
    Frames(1);  // Start: both off
    EXPECT_FALSE(unit->enabled());
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(c->movent.get(), static_cast<BaseMovement*>(unit));
    Frames(10);
    EXPECT_NEAR(unit->Rig()->velocity().x, vx, 0.5f);  // keeps its last velocity
    c->EnableMovment();
    c->EnableAnimation();
    EXPECT_TRUE(unit->enabled());
    EXPECT_TRUE(anim->enabled());
    // Movment switches the controller alone, and both ways, unlike EnableMovment, which takes no
    // argument.
    c->Movment(false);
    EXPECT_FALSE(unit->enabled());
    auto* props = Add<EventShowChili>();  // the unit is still found while its controller is off
    props->ShowChili(true);
    EXPECT_TRUE(unit->chili->activeSelf());
}

// No frame runs in this test, so each event must act within its call, on a component that has only
// just been added.
TEST_F(UnitEvents, StateAndPropEvents) {
    Add<EventSetSuper>()->SetSuperState(true);
    EXPECT_TRUE(unit->SuperState());
    Add<EventSetInGrass>()->SetInGrass(true);
    EXPECT_TRUE(unit->InGrass());
    Add<EventSetJumpOnTrigger>()->SetJumpOnTrigger(true);
    EXPECT_TRUE(unit->jumpOnTrigger);
    // This event reaches beyond the unit: it also turns on a static physics setting, so that
    // queries report trigger colliders.
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
    Add<EventShowBodySprite>()->ShowBody(false);
    EXPECT_FALSE(unit->bodyRender->enabled());
    Add<EventShowDivingGlass>()->ShowDivingGlass(true);
    EXPECT_TRUE(unit->divingGlass->activeSelf());
    Add<EventShowLight2D>()->ShowLight2D(true);
    EXPECT_TRUE(unit->light2dObject->activeSelf());
    Add<EventSetUnitCanDrag>()->CanDrag(true);  // the unit has no drag component: nothing to do
    auto* potion = Add<EventSmallPotion>();
    potion->targetScale = {0.5f, 0.5f, 1};
    potion->Small();
    EXPECT_EQ(unit->transform()->localScale(), (Vec3{0.5f, 0.5f, 1}));
    auto* g = Add<EventSetGravityScale>();
    g->SetGravityScaleD(3);
    g->SetGravityScaleU(2);
    EXPECT_FLOAT_EQ(unit->m_GravityScaleD, 3);
    EXPECT_FLOAT_EQ(unit->m_GravityScaleU, 2);
}

// The steps build on each other: yellow and blue show the key, and red then hides it. The last
// step must still change the colour and the tint, so a hidden key remembers red.
TEST_F(UnitEvents, KeyEventsTintTheKeyAndSetItsColourAlsoWhenHiding) {
    auto* k = Add<EventShowKey>();
    auto* has = Add<ConditionIsGetKey>("Checks");
    EXPECT_FALSE(has->VerifyCondition());
    struct Step {
        // A pointer to the member function lets one loop run three methods that share a signature.
        void (EventShowKey::*op)(bool);
        bool show;
        DoorColor color;
        Color tint;
    };
    const Step steps[] = {
        {&EventShowKey::ShowKey, true, DoorColor::Yellow, k->colorYellow},
        {&EventShowKey::ShowKeyBlue, true, DoorColor::Blue, k->colorBlue},
        {&EventShowKey::ShowKeyRed, false, DoorColor::Red, k->colorRed},
    };
    for (const auto& s : steps) {
        (k->*s.op)(s.show);
        EXPECT_EQ(unit->key->activeSelf(), s.show);
        // The condition has no state of its own to set here; it has to follow whether the key
        // object is active.
        EXPECT_EQ(has->VerifyCondition(), s.show);
        EXPECT_EQ(unit->keyColor, s.color);
        EXPECT_EQ(unit->spriteKey->color, s.tint);
    }
}

TEST_F(UnitEvents, FacingConditionKeepsTheLastDirectionAfterAStop) {
    auto* c = Add<ConditionUnitLocalScale>("Checks");
    c->scaleX = 1;
    EXPECT_TRUE(c->VerifyCondition());
    unit->Move(-1);
    Frames(3);
    // Move(0) sets no new direction, so the unit keeps facing left, and the condition is false for
    // 1 and true for -1.
    unit->Move(0);
    Frames(3);
    EXPECT_FALSE(c->VerifyCondition());
    c->scaleX = -1;
    EXPECT_TRUE(c->VerifyCondition());
}

TEST_F(UnitEvents, SetPositionCyclesThroughItsPlacesAndStopsTheFall) {
    auto* e = Add<EventSetPosition>();
    for (int i = 0; i < 3; ++i) {
        GameObject* p = w.CreateObject("Warp" + std::to_string(i));
        p->transform()->SetPosition({10.0f * (i + 1), 5, 0});
        e->TSF.push_back(p);
    }
    // Each call uses the next of the three places, and the fourth wraps round to the first: 10,
    // 20, 30, 10.
    const float expectX[] = {10, 20, 30, 10};
    for (float x : expectX) {
        // The velocity is set anew each time, so every jump to a place has a fall of -7 to cancel.
        unit->Rig()->SetVelocity({2, -7});
        e->SetPosition();
        EXPECT_EQ(UnitPos(), (Vec3{x, 5, 0}));
        EXPECT_EQ(unit->Rig()->velocity(), (Vec2{2, 0}));  // the horizontal speed stays
        EXPECT_FLOAT_EQ(FollowCamera::Get()->transform()->position().x, x);  // the camera snapped
    }
    GameObject* box = w.CreateObject("Box");
    e->SetPosition(box->transform());
    // Both forms of SetPosition share one position in the list. Four calls have wrapped it past
    // the first place, so the box gets the second one, at x = 20.
    EXPECT_EQ(box->transform()->position(), (Vec3{20, 5, 0}));
}

// An empty list must be caught before a place is picked from it. The unit stays where it is and
// one message names the event's object and the method.
TEST_F(UnitEvents, SetPositionWithNoPlacesLogsOneLine) {
    LogCapture log;
    auto* e = Add<EventSetPosition>("Warp");
    const Vec3 at = UnitPos();
    e->SetPosition();
    EXPECT_EQ(UnitPos(), at);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "EventSetPosition 'Warp' SetPosition: TSF is empty (ignored)");
}

TEST_F(UnitEvents, SetParentCarriesTheUnitAndKeepsItsPlace) {
    GameObject* lift = w.CreateObject("Lift");
    // The lift stands away from the origin, so a change of parent that kept the local position
    // would shift the unit by 3 and 2 and fail the distance check.
    lift->transform()->SetPosition({3, 2, 0});
    auto* e = Add<EventSetParent>();
    e->parentTsf = lift;
    const Vec3 at = UnitPos();
    e->SetParent();
    EXPECT_EQ(unit->transform()->parent(), lift->transform());
    EXPECT_NEAR(Vec3::Distance(UnitPos(), at), 0, 1e-5);
    e->SetParentNull();
    EXPECT_EQ(unit->transform()->parent(), nullptr);
    GameObject* crate = w.CreateObject("Crate");
    // The form with an argument moves the given transform under the lift instead of the unit.
    e->SetParent(crate->transform());
    EXPECT_EQ(crate->transform()->parent(), lift->transform());
}

TEST_F(UnitEvents, PlayAudioPlaysOnceAlsoWhenAskedToLoop) {
    auto* a = Add<EventPlayAudio>();
    a->soundType = SoundType::Spring;
    // Collects the channels that are sounding right now. Entries in audioChannels can be null,
    // hence the test before the call.
    auto playing = [] {
        std::vector<const AudioSource*> out;
        for (auto& ch : SoundManager::Instance()->audioChannels)
            if (ch && ch->isPlaying()) out.push_back(ch.get());
        return out;
    };
    a->PlayLoop();
    auto now = playing();
    ASSERT_EQ(now.size(), 1u);
    // PlayLoop starts the sound without looping it. The check after five seconds depends on this,
    // since a looping sound would still be playing then.
    EXPECT_FALSE(now[0]->loop);
    EXPECT_EQ(now[0]->volume, 1);
    a->Play(SoundType::TriggerButton);
    // The second sound gets a channel of its own and does not cut off the first.
    EXPECT_EQ(playing().size(), 2u);
    Seconds(5);
    EXPECT_TRUE(playing().empty());

    auto* closed = Add<ConditionSoundClose>("Checks");
    EXPECT_FALSE(closed->VerifyCondition());
    SoundManager::Instance()->StopSound();
    EXPECT_TRUE(closed->VerifyCondition());
}

// The phases follow one another: a hop of 0.2 s to one unit above the goal, a whole turn, and then
// the descent. The checks read the unit at 0.2, 0.35 and 1.55 s, so changing the length of a phase
// means moving these times too.
TEST_F(UnitEvents, SuccessAnimationHopsTurnsAndSinksOntoTheGoalEvenWithoutInit) {
    GameObject* level = w.CreateObject("Level");
    GameObject* goal = w.CreateObject("Goal", level->transform());
    goal->transform()->SetPosition({6, 2, 0});
    auto* gl = level->AddComponent<GameLevel>();
    gl->posTarget = goal;
    Game()->curGameLevel = gl;
    unit->SetEnabled(false);  // the controller would steer against the tweens
    // A kinematic body is not pulled down by gravity, so only the tweens move the unit.
    unit->Rig()->SetIsKinematic(true);
    auto* s = Add<EventSuccessAnimation>();
    s->Jump();  // Init runs first
    EXPECT_EQ(s->targetPos, (Vec3{6, 2, 0}));
    EXPECT_EQ(s->unitTsf.get(), unit->gameObject());
    Seconds(0.2);
    EXPECT_NEAR(UnitPos().x, 6, 1e-3);
    EXPECT_NEAR(UnitPos().y, 3, 1e-3);  // one unit above the goal
    Seconds(0.15);
    EXPECT_GT(unit->transform()->eulerAngles().z, 30);  // turning
    Seconds(0.15 + 1.05);
    // After a full turn the angle may read just under 360. Adding 1 before the wrap and taking it
    // off again turns 359.999 into -0.001, which passes as zero.
    EXPECT_NEAR(Repeat360(unit->transform()->eulerAngles().z + 1) - 1, 0, 0.01f);  // one whole turn
    EXPECT_NEAR(Vec3::Distance(UnitPos(), {6, 2, 0}), 0, 1e-3);
}

// With no level there is no goal to read, so Init leaves targetPos as it was set and logs the
// reason.
TEST_F(UnitEvents, SuccessAnimationWithoutALevelKeepsItsGoalAndSaysSo) {
    LogCapture log;
    auto* s = Add<EventSuccessAnimation>("Success");
    s->targetPos = {1, 1, 0};
    s->Init();
    EXPECT_EQ(s->targetPos, (Vec3{1, 1, 0}));
    EXPECT_EQ(log.ErrorsContaining("EventSuccessAnimation 'Success' Init: no level is loaded"), 1);
}

TEST_F(UnitEvents, EveryUnitEventWithoutAUnitLogsOneLine) {
    // Clearing curUnit cuts the one path to the unit. Each of the four components must then log a
    // single error and return, and the condition must answer false.
    Game()->curUnit = nullptr;
    LogCapture log;
    Add<EventUnitCtrl>()->Jump();
    Add<EventSetSuper>()->SetSuperState(true);
    Add<EventShowKey>()->ShowKeyRed(true);
    EXPECT_FALSE(Add<ConditionIsGetKey>()->VerifyCondition());
    ASSERT_EQ(log.errors.size(), 4u);
    for (auto& e : log.errors) EXPECT_NE(e.find("there is no player unit"), std::string::npos) << e;
}

}  // namespace
