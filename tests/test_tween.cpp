// Transform and value tweens driven by the real frame loop (30 frames per second).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace eng;

namespace {

// Absorbs float rounding in values between start and end. Checks on a finished tween mostly use
// exact equality instead, because it has to land on its end value.
constexpr float kTol = 1e-4f;

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = kTol) {
    // The tolerance applies to each axis separately, not to the distance between the points.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", "
                                         << b.z << ")";
}

// Smallest signed difference of two angles in degrees.
float AngleDiff(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, so a single correction is enough to reach
    // -180 .. 180. For 350 and 10 it gives 340, then -20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The world has to stay the first member: go and tf are initialised from it in declaration order.
class TweenTest : public ::testing::Test {
protected:
    World w;
    GameObject* go = w.CreateObject("Box");
    Transform* tf = go->transform();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Frame();
    }
};

// ---------------------------------------------------------------- moves

TEST_F(TweenTest, MoveEndsExactlyOnTheLastFrameAndCompletesOnce) {
    int completed = 0;
    Tween t = Tweens::Move(tf, {3, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // 15 frames are 0.5 s, half of the linear way to 3.
    Frames(15);
    EXPECT_TRUE(Near(tf->position(), {1.5f, 0, 0}));
    // After 29 frames x is about 2.9. One frame early or late would show here, so summed frame
    // times must not drift across the end.
    Frames(14);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_LT(tf->position().x, 3.0f);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(tf->position(), Vec3(3, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());  // auto-killed
    Frames(5);
    EXPECT_EQ(completed, 1);
}

// With the parent at x 10, world x 2 is local x -8, and local x 2 is world x 12. The two calls get
// the same numbers and must end in different places.
TEST_F(TweenTest, WorldAndLocalMovesUnderAnOffsetParent) {
    GameObject* parent = w.CreateObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    tf->SetParent(parent->transform(), false);
    struct Case {
        const char* name;
        bool world;
        Vec3 wantWorld, wantLocal;
    };
    for (const Case& c : {Case{"world", true, {2, 1, 0}, {-8, 1, 0}}, Case{"local", false, {12, 1, 0}, {2, 1, 0}}}) {
        SCOPED_TRACE(c.name);
        // The previous case left the box at its target, so each case starts again from the
        // parent's origin.
        tf->SetLocalPosition({});
        if (c.world) Tweens::Move(tf, {2, 1, 0}, 0.5f);
        else Tweens::MoveLocal(tf, {2, 1, 0}, 0.5f);
        Frames(15);
        EXPECT_TRUE(Near(tf->position(), c.wantWorld));
        EXPECT_TRUE(Near(tf->localPosition(), c.wantLocal));
    }
}

// The tween may write only y. Something else moves x and z after 5 of the 15 frames, and those
// values have to survive to the end.
TEST_F(TweenTest, MoveLocalYLeavesXAndZFree) {
    tf->SetLocalPosition({1, 0, 2});
    Tweens::MoveLocalY(tf, -0.75f, 0.5f);
    Frames(5);
    tf->SetLocalPosition({7, tf->localPosition().y, 3});
    Frames(10);
    EXPECT_TRUE(Near(tf->localPosition(), {7, -0.75f, 3}));
}

// At half time OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the way and InQuad 0.5 * 0.5 = 0.25.
TEST_F(TweenTest, UnsetEaseIsOutQuadAndEaseShapesTheMotion) {
    GameObject* other = w.CreateObject("Other");
    Tweens::Move(tf, {4, 0, 0}, 1.0f);  // no ease set
    Tweens::Move(other->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::InQuad);
    Frames(15);
    EXPECT_NEAR(tf->position().x, 4 * 0.75f, kTol);
    EXPECT_NEAR(other->transform()->position().x, 4 * 0.25f, kTol);
}

// Each hop is a parabola of height 1, so at a quarter of one hop the height is 4 * 0.25 * 0.75 =
// 0.75. With two hops a quarter of the time is the top of the first (1), and half the time is the
// landing between them (0).
TEST_F(TweenTest, JumpHopsAndLandsOnTheTarget) {
    struct Case {
        int jumps;
        float tQuarterY, tHalfY;
    };
    for (const Case& c : {Case{1, 0.75f, 1.0f}, Case{2, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.jumps);
        tf->SetPosition({});
        // The hop height is 1 and the whole jump lasts 1.2 s, or 36 frames, however many hops it
        // has.
        Tweens::Jump(tf, {4, 0, 0}, 1.0f, c.jumps, 1.2f).SetEase(Ease::Linear);
        Frames(9);  // a quarter
        EXPECT_TRUE(Near(tf->position(), {1, c.tQuarterY, 0}));
        Frames(9);  // half
        EXPECT_TRUE(Near(tf->position(), {2, c.tHalfY, 0}));
        Frames(18);
        EXPECT_EQ(tf->position(), Vec3(4, 0, 0));
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, ScaleUniformAndVector) {
    Tweens::Scale(tf, 0.0f, 0.5f).SetEase(Ease::Linear);
    // 6 of 15 frames take the scale from 1 down to 1 - 0.4 = 0.6.
    Frames(6);
    EXPECT_TRUE(Near(tf->localScale(), {0.6f, 0.6f, 0.6f}));
    Frames(9);
    EXPECT_EQ(tf->localScale(), Vec3(0, 0, 0));
    Tweens::Scale(tf, Vec3{2, 3, 1}, 0.5f);
    Frames(15);
    EXPECT_EQ(tf->localScale(), Vec3(2, 3, 1));
}

// ---------------------------------------------------------------- rotations

TEST_F(TweenTest, FastRotationTakesTheShortWay) {
    // 270 is the same direction as -90, so the default mode turns back by 90 and passes 315 half
    // way.
    Tweens::RotateLocal(tf, {0, 0, 270}, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(AngleDiff(tf->localEulerAngles().z, 315), 0, 1e-2f);  // -45, not +135
    Frames(15);
    EXPECT_NEAR(AngleDiff(tf->localEulerAngles().z, 270), 0, 1e-2f);
}

// In this mode the target counts as an amount to turn, not just a direction: 360 makes a whole
// turn although it ends where it began.
TEST_F(TweenTest, Beyond360TurnsTheFullAngle) {
    struct Case {
        float target;
        float turned;
    };
    for (const Case& c : {Case{720, 720}, Case{360, 360}, Case{180, 180}}) {
        SCOPED_TRACE(c.target);
        tf->SetRotation({});
        Tweens::Rotate(tf, {0, 0, c.target}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
        // The angle alone cannot tell 720 from 0, so the turn is summed frame by frame. The
        // fastest case moves 720 / 30 = 24 degrees a frame, well below the 180 at which AngleDiff
        // would become ambiguous.
        float total = 0, last = tf->eulerAngles().z;
        for (int i = 0; i < 30; ++i) {
            w.Frame();
            float z = tf->eulerAngles().z;
            float step = AngleDiff(z, last);
            // A positive step in each frame also rules out a turn that goes the wrong way and
            // comes back.
            EXPECT_GT(step, 0) << "frame " << i;
            total += step;
            last = z;
        }
        EXPECT_NEAR(total, c.turned, 0.05f);
        EXPECT_NEAR(AngleDiff(tf->eulerAngles().z, c.target), 0, 1e-2f);
    }
}

TEST_F(TweenTest, AdditiveRotationsUseLocalOrWorldAxes) {
    // Tilted about x, so the object's own z axis differs from the world's.
    const Quat start = Quat::Euler({90, 0, 0});
    const Quat add = Quat::Euler({0, 0, 90});
    struct Case {
        RotateMode mode;
        Quat want;
    };
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // From this tilt the object's right axis ends along world z in the first case and along world
    // y in the second.
    for (const Case& c : {Case{RotateMode::LocalAxisAdd, start * add}, Case{RotateMode::WorldAxisAdd, add * start}}) {
        SCOPED_TRACE(int(c.mode));
        tf->SetRotation(start);
        Tweens::Rotate(tf, {0, 0, 90}, 0.5f, c.mode);
        Frames(15);
        // Axes are compared instead of Euler angles, since different angle triples can describe
        // the same rotation.
        EXPECT_TRUE(Near(tf->right(), c.want.Rotate({1, 0, 0}), 1e-3f));
        EXPECT_TRUE(Near(tf->up(), c.want.Rotate({0, 1, 0}), 1e-3f));
    }
}

// Each additive tween applies only its own change per frame, so neither overwrites the other.
// After 0.5 s the long one has added 45 and the short one its full 45; at 1 s the sum is 90 + 45
// on top of the initial 10.
TEST_F(TweenTest, TwoAdditiveRotationsOnOneTargetBothAdd) {
    tf->SetLocalEulerAngles({0, 0, 10});
    Tweens::Rotate(tf, {0, 0, 90}, 1.0f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    Tweens::Rotate(tf, {0, 0, 45}, 0.5f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(AngleDiff(tf->eulerAngles().z, 10 + 45 + 45), 0, 1e-2f);
    Frames(15);
    EXPECT_NEAR(AngleDiff(tf->eulerAngles().z, 10 + 90 + 45), 0, 1e-2f);
}

// A spin of one turn a second moves 12 degrees a frame. 45 frames give -540, which is the same as
// 180, and 12 more frames take off another 144.
TEST_F(TweenTest, EndlessSpinsRestartEachTurnAndOppositeSpinsCancel) {
    Tween spin = Tweens::Rotate(tf, {0, 0, -360}, 1.0f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear).SetLoops(-1);
    Frames(45);  // one and a half turns clockwise
    EXPECT_NEAR(AngleDiff(tf->eulerAngles().z, 180), 0, 1e-2f);
    EXPECT_EQ(spin.CompletedLoops(), 1);
    Frames(12);
    EXPECT_NEAR(AngleDiff(tf->eulerAngles().z, 180 - 144), 0, 1e-2f);
    Tween back = Tweens::Rotate(tf, {0, 0, 360}, 1.0f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear).SetLoops(-1);
    float before = tf->eulerAngles().z;
    // Each frame adds -12 and +12. The spins began 57 frames apart, so they restart at different
    // times within these 100 frames, and a jump at either restart would show up as a difference.
    Frames(100);
    EXPECT_NEAR(AngleDiff(tf->eulerAngles().z, before), 0, 0.05f);
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_TRUE(back.IsPlaying());
}

// ---------------------------------------------------------------- loops

TEST_F(TweenTest, LoopTypesOnAMove) {
    // Samples are taken at 1.2 s, 2.2 s and 3 s of three one-second cycles. Restart repeats 0.2,
    // Yoyo is on its way back at 0.8 and forward again at 0.2, and Incremental adds a full move
    // per cycle. Yoyo ends at 1 because the number of cycles is odd.
    struct Case {
        LoopType type;
        float at1_2, at2_2, end;
    };
    for (const Case& c : {Case{LoopType::Restart, 0.2f, 0.2f, 1}, Case{LoopType::Yoyo, 0.8f, 0.2f, 1},
                          Case{LoopType::Incremental, 1.2f, 2.2f, 3}}) {
        SCOPED_TRACE(int(c.type));
        tf->SetPosition({});
        int steps = 0, completes = 0;
        Tweens::Move(tf, {1, 0, 0}, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Frames(36);
        EXPECT_NEAR(tf->position().x, c.at1_2, kTol);
        EXPECT_EQ(steps, 1);
        Frames(30);
        EXPECT_NEAR(tf->position().x, c.at2_2, kTol);
        EXPECT_EQ(steps, 2);
        Frames(24);
        EXPECT_NEAR(tf->position().x, c.end, kTol);
        // The last cycle reports its step as well as the completion, so there are three steps and
        // one complete.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

// The path runs from the current position through both waypoints. Its length is 2 and it lasts 2
// s, so the box covers one unit a second: 0.5 along the first leg at 0.5 s, and half way up the
// second at 1.5 s.
TEST_F(TweenTest, PathThroughWaypointsAtConstantSpeedWithLoops) {
    struct Case {
        LoopType type;
        Vec3 at2_5;  // half into the second cycle... measured at 2.5 s of a 2 s path
    };
    // At 2.5 s Restart is 0.5 into the path again, Yoyo has come 0.5 back down from (1, 1), and
    // Incremental has shifted the whole path by its end offset (1, 1).
    for (const Case& c : {Case{LoopType::Restart, {0.5f, 0, 0}}, Case{LoopType::Yoyo, {1, 0.5f, 0}},
                          Case{LoopType::Incremental, {1.5f, 1, 0}}}) {
        SCOPED_TRACE(int(c.type));
        tf->SetPosition({});
        Tween t = Tweens::Path(tf, {{1, 0, 0}, {1, 1, 0}}, 2.0f).SetEase(Ease::Linear).SetLoops(-1, c.type);
        Frames(15);
        EXPECT_TRUE(Near(tf->position(), {0.5f, 0, 0}));
        Frames(30);
        EXPECT_TRUE(Near(tf->position(), {1, 0.5f, 0}));
        Frames(30);
        EXPECT_TRUE(Near(tf->position(), c.at2_5));
        // The loop is endless; left alive it would go on writing to the same transform during the
        // next case.
        t.Kill();
    }
}

// ---------------------------------------------------------------- controls

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Tween t = Tweens::Move(tf, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(10);
    t.Pause();
    float x = tf->position().x;
    // Paused frames use up no tween time: 10 frames before and 20 after the pause make up the full
    // second.
    Frames(10);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(tf->position().x, x);
    t.Play();
    Frames(19);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(tf->position().x, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndKillStopsWithoutCompletion) {
    int completed = 0;
    Tween a = Tweens::Move(tf, {2, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Frames(3);
    // Complete acts inside the call: the end value is set and the callback has run before any
    // further frame.
    a.Complete();
    EXPECT_EQ(tf->position(), Vec3(2, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a.IsActive());

    Tween b = Tweens::Move(tf, {5, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Frames(3);
    // A plain kill leaves the box wherever the last frame put it and skips the callback.
    b.Kill();
    Vec3 at = tf->position();
    Frames(40);
    EXPECT_EQ(tf->position(), at);
    EXPECT_EQ(completed, 1);

    Tween c = Tweens::Move(tf, {6, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // Kill(true) finishes first, and this works even for a tween that has not had a single update
    // yet.
    c.Kill(true);
    EXPECT_EQ(tf->position(), Vec3(6, 0, 0));
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, DeadHandlesDoNothing) {
    int calls = 0;
    Tween t = Tweens::Move(tf, {1, 0, 0}, 0.1f).OnComplete([&] { ++calls; });
    // 0.1 s is 3 frames, so after 5 the tween has completed and its handle is dead.
    Frames(5);
    ASSERT_EQ(calls, 1);
    ASSERT_FALSE(t.IsActive());
    // The record may be reused by a new tween; the old handle must not reach it.
    Tween fresh = Tweens::Move(tf, {9, 0, 0}, 1.0f).OnComplete([&] { calls += 100; });
    // The callbacks add 1, 100 and 1000, so a wrong total tells which one was reached through the
    // old handle.
    t.Complete();
    t.Kill(true);
    t.Restart();
    t.Pause();
    t.SetEase(Ease::InBack).OnComplete([&] { calls += 1000; });
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(calls, 1);
    // A default-constructed handle behaves like a dead one and accepts calls too.
    EXPECT_FALSE(Tween{}.IsActive());
    Tween{}.Kill(true);
}

TEST_F(TweenTest, KeptAliveTweenRestartsFromItsCapturedStart) {
    tf->SetPosition({1, 0, 0});
    int completed = 0;
    // Without auto-kill the record outlives completion: the handle stays active and complete but
    // no longer plays.
    Tween t = Tweens::Move(tf, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completed; });
    Frames(15);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();  // a completed tween needs a restart
    EXPECT_FALSE(t.IsPlaying());

    tf->SetPosition({-5, 0, 0});
    // Restart writes the start captured on the first run, 1, at once. The -5 set in between is
    // ignored, not taken as a new start.
    t.Restart();
    EXPECT_EQ(tf->position(), Vec3(1, 0, 0));
    Frames(6);
    // 6 of 15 frames cover 0.4 of the way from 1 to 3, which is 1.8.
    EXPECT_NEAR(tf->position().x, 1.8f, kTol);
    t.Restart();  // mid-way too
    EXPECT_EQ(tf->position(), Vec3(1, 0, 0));
    Frames(15);
    EXPECT_EQ(tf->position(), Vec3(3, 0, 0));
    // The run cut short by the second Restart does not count, so only two completions are seen.
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValue) {
    Tween t = Tweens::Move(tf, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    // 10 of the 15 delay frames have passed; a waiting tween already counts as playing.
    Frames(10);
    EXPECT_TRUE(t.IsPlaying());
    tf->SetPosition({1, 0, 0});  // the start is taken when the delay is over
    Frames(5);
    // The frame that ends the delay makes no movement yet, so the 0.5 s of motion take 15 further
    // frames.
    EXPECT_EQ(tf->position(), Vec3(1, 0, 0));
    Frames(15);
    EXPECT_EQ(tf->position(), Vec3(2, 0, 0));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    tf->SetPosition({1, 2, 0});
    Tweens::Move(tf, {3, 0, 0}, 0.5f).SetRelative();
    Tweens::RotateLocal(tf, {0, 0, 30}, 0.5f).SetRelative();
    // Set after the tween was made but before its first update, and still used as the start: 20 +
    // 30 = 50. The position goes from 1 to 1 + 3 = 4 in the same way.
    tf->SetLocalEulerAngles({0, 0, 20});
    Frames(15);
    EXPECT_TRUE(Near(tf->position(), {4, 2, 0}));
    EXPECT_NEAR(tf->localEulerAngles().z, 50, 1e-2f);
}

// A negative duration behaves like zero. The end value and the single callback arrive with the
// next frame, which leaves the caller time to chain settings onto the tween.
TEST_F(TweenTest, ZeroOrNegativeDurationCompletesOnTheNextUpdate) {
    for (float d : {-0.5f, 0.0f}) {
        SCOPED_TRACE(d);
        tf->SetLocalScale({0, 0, 0});
        int completed = 0;
        Tweens::Scale(tf, 1.0f, d).OnComplete([&] { ++completed; });
        EXPECT_EQ(tf->localScale(), Vec3(0, 0, 0));  // not inside the call
        w.Frame();
        EXPECT_EQ(tf->localScale(), Vec3(1, 1, 1));
        EXPECT_EQ(completed, 1);
        Frames(3);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, DurationsAreScaledGameTime) {
    w.SetTimeScale(0.5f);
    Tween t = Tweens::Move(tf, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // At half time scale 30 frames pass only 0.5 s of game time, so the one-second tween needs 60.
    Frames(30);
    EXPECT_NEAR(tf->position().x, 0.5f, kTol);
    Frames(30);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tf->position().x, 1.0f);
}

// ---------------------------------------------------------------- lifetime and targets

TEST_F(TweenTest, DestroyedTargetOrOwnerDropsTheTweenWithoutCallbacks) {
    GameObject* victim = w.CreateObject("Victim");
    GameObject* owner = w.CreateObject("Owner");
    int calls = 0;
    Tweens::Move(victim->transform(), {1, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { calls += 100; });
    // The moved box itself stays alive here; only SetOwner ties this tween to the object that gets
    // destroyed.
    Tween owned = Tweens::Move(tf, {1, 0, 0}, 1.0f).SetOwner(owner).OnComplete([&] { calls += 100; });
    float dummy = 0;
    Tweens::To(victim, [&] { return dummy; }, [&](float v) { dummy = v; ++calls; }, 5.0f, 1.0f);
    Frames(5);
    // Two calls a frame over 5 frames: one from OnUpdate and one from the setter of the value
    // tween.
    ASSERT_EQ(calls, 10);
    w.Destroy(victim);
    w.Destroy(owner);
    w.Frame();  // destroyed at the end of this frame
    // Reset only after the frame that destroys the objects, because the tweens may still run
    // during it.
    calls = 0;
    Vec3 at = tf->position();
    Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tf->position(), at);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsRunning) {
    GameObject* other = w.CreateObject("Other");
    int completed = 0;
    Tweens::Move(tf, {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tweens::Scale(tf, 2.0f, 1.0f).OnComplete([&] { ++completed; });
    Tween keep = Tweens::Move(other->transform(), {1, 0, 0}, 1.0f);
    Frames(3);
    // The tweens were made on the transform but are counted through its object: both stand for the
    // same target.
    EXPECT_EQ(Tweens::CountOf(go), 2);
    // Returns how many tweens were killed; with true each one first jumps to its end and reports
    // completion.
    EXPECT_EQ(Tweens::Kill(tf, true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(tf->position(), Vec3(1, 0, 0));
    EXPECT_EQ(tf->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(Tweens::CountOf(go), 0);
    EXPECT_TRUE(keep.IsPlaying());
    EXPECT_EQ(Tweens::Kill(other), 1);
    EXPECT_FALSE(keep.IsActive());
}

// Both tweens write the whole position. On the last frame the first writes (2, 0, 0) and the
// second then writes (2, 4, 0), so creation order decides the result.
TEST_F(TweenTest, SeveralTweensOnOneTargetRunSideBySide) {
    Tween first = Tweens::Move(tf, {2, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    Tween second = Tweens::Move(tf, {2, 4, 0}, 0.5f).SetEase(Ease::Linear);  // made later: runs after the first
    Frames(15);
    EXPECT_TRUE(Near(tf->position(), {2, 4, 0}));
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, ChainedTweenStartsInTheNextPass) {
    std::vector<std::string> order;
    // Declared outside the callback, which fills it in later, so that the test can watch the
    // chained tween.
    Tween second;
    Tweens::Jump(tf, {2, 0, 0}, 1.0f, 1, 0.5f).OnComplete([&] {
        order.push_back("jump done");
        second = Tweens::Rotate(tf, {0, 0, 720}, 0.5f, RotateMode::FastBeyond360).OnComplete([&] { order.push_back("rot done"); });
    });
    Frames(15);
    ASSERT_EQ(order, std::vector<std::string>{"jump done"});
    EXPECT_EQ(tf->eulerAngles().z, 0.0f);  // not advanced in the pass that made it
    // The pass that made the tween did not count, so the 15 frames of its 0.5 s start only now and
    // the 14th leaves it playing.
    Frames(14);
    EXPECT_TRUE(second.IsPlaying());
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"jump done", "rot done"}));
}

class MakesTweenInUpdate : public Component {
public:
    Tween made;
    void Update() override {
        // The frame count limits this to the first frame, otherwise a new tween would be made as
        // soon as the old one ended.
        if (!made.IsActive() && Time::frameCount() == 1) made = Tweens::Move(transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    }
};

// Tweens are advanced after the components' Update, so the creating frame already moves the box by
// 1/30. That frame, 28 more and the last make up the full 30.
TEST_F(TweenTest, TweenMadeInUpdateAdvancesInTheSameFrame) {
    auto* c = go->AddComponent<MakesTweenInUpdate>();
    w.Frame();
    EXPECT_NEAR(tf->position().x, 1.0f / 30, kTol);
    Frames(28);
    EXPECT_TRUE(c->made.IsActive());
    w.Frame();
    EXPECT_FALSE(c->made.IsActive());
    EXPECT_EQ(tf->position().x, 1.0f);
}

TEST_F(TweenTest, GenericValueTweens) {
    float f = 10;
    Vec2 anchored{0, 200};
    Color c = Color::White();
    // A value tween reads its start through the getter and writes through the setter. A null
    // target is allowed and simply ties the tween to no object.
    Tweens::To(nullptr, [&] { return f; }, [&](float v) { f = v; }, 20.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(go, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2{0, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::To(go, [&] { return c; }, [&](Color v) { c = v; }, Color::Clear(), 1.0f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(f, 15, kTol);
    EXPECT_NEAR(anchored.y, 100, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, kTol);
    EXPECT_NEAR(c.r, 0.5f, kTol);
    Frames(15);
    EXPECT_EQ(f, 20.0f);
    EXPECT_EQ(anchored, Vec2(0, 0));
    EXPECT_EQ(c, Color::Clear());
    // An empty getter leaves nothing to read a start from, so no tween is made and the handle is
    // dead.
    EXPECT_FALSE(Tweens::To(nullptr, std::function<float()>{}, [](float) {}, 1.0f, 1.0f).IsActive());
}

TEST(TweenWorlds, HandlesOfAnEarlierWorldAreDead) {
    Tween old;
    {
        World w;
        // Lasts 10 s and is not auto-killed, so after one frame only the end of its world can make
        // the handle dead.
        old = Tweens::Move(w.CreateObject("A")->transform(), {1, 0, 0}, 10.0f).SetAutoKill(false);
        w.Frame();
        ASSERT_TRUE(old.IsActive());
    }
    EXPECT_FALSE(old.IsActive());
    World w2;
    GameObject* b = w2.CreateObject("B");
    Tween now = Tweens::Move(b->transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Checked again after a tween exists in the new world, since that one may take over the old
    // record.
    EXPECT_FALSE(old.IsActive());
    // If the old handle reached the new tween, this would finish it; instead the box is just 1/30
    // along after one frame.
    old.Complete();
    w2.Frame();
    EXPECT_TRUE(now.IsPlaying());
    EXPECT_NEAR(b->transform()->position().x, 1.0f / 30, kTol);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

}  // namespace
