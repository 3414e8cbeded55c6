// Movement and transform events.
#include "actors/UnitMovement.h"
#include "engine/physics/Physics2D.h"
#include "game/GameCtrl.h"
#include "scripting/MoveEvents.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

namespace {

// The tests share a world, but gc stays null until StartGame is called. The follower and
// counterweight tests never call it, which shows that those two events work without a game
// controller.
class MoveEvents : public ::testing::Test {
protected:
    World w;
    GameCtrl* gc = nullptr;
    // The state is set after a frame has run, so that nothing GameCtrl does while starting can
    // replace it.
    void StartGame() {
        gc = w.CreateObject("GameCtrl")->AddComponent<GameCtrl>();
        w.Frame();
        gc->gameState = EGameState::Game;
    }
};

TEST_F(MoveEvents, ChaserClosesInWhileTheGameRunsAndStopsNearTheTarget) {
    StartGame();
    GameObject* target = w.CreateObject("Target");
    // The target lies 5 units from the origin, since 3, 4 and 5 form a right triangle.
    target->transform()->SetPosition({3, 4, 0});
    auto* chase = w.CreateObject("Chaser")->AddComponent<EventMoveToTarget>();
    chase->targetObject = target;
    chase->moveSpeed = 1.5f;
    w.Frame();
    Vec3 p0 = chase->transform()->position();
    w.Frame();
    Vec3 p1 = chase->transform()->position();
    // A frame lasts 1/30 s, so at speed 1.5 one step is 0.05 units.
    EXPECT_NEAR(Vec3::Distance(p0, p1), 1.5f / 30, 1e-5);
    EXPECT_NEAR(p1.x / p1.y, 0.75f, 1e-4);  // straight toward the target

    // Two separate brakes are checked: first the game state, then StopMove. The state goes back to
    // Game before StopMove, or the second check would pass because of the first brake.
    gc->gameState = EGameState::GameOver;
    w.Frame();
    EXPECT_EQ(chase->transform()->position(), p1);
    gc->gameState = EGameState::Game;
    chase->StopMove();
    w.Frame();
    EXPECT_EQ(chase->transform()->position(), p1);
    chase->Move();
    // Five seconds at speed 1.5 would cover 7.5 units, more than the distance left, so the chaser
    // has arrived and stopped by then.
    RunUntil(w, w.time() + 5);
    float d = Vec3::Distance(chase->transform()->position(), target->transform()->position());
    EXPECT_LE(d, 0.25f);
    EXPECT_GT(d, 0.25f - 1.5f / 30);  // it stops at the first frame within 0.25
}

TEST_F(MoveEvents, ChaserTakesThePlayersUnitWhenAskedTo) {
    StartGame();
    GameObject* unit = w.CreateObject("Unit");
    unit->transform()->SetPosition({-2, 0, 0});
    // Without gravity the unit stays at height 0 and the chase runs along x only.
    unit->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    unit->AddComponent<BoxCollider2D>();
    gc->curUnit = unit->AddComponent<UnitMovement>();
    auto* chase = w.CreateObject("Chaser")->AddComponent<EventMoveToTarget>();
    // targetObject is left unset here; the event has to fill it from gc->curUnit.
    chase->isCurUnit = true;
    chase->moveSpeed = 3;
    RunUntil(w, w.time() + 1);
    EXPECT_EQ(chase->targetObject.get(), unit);
    // The chaser stops within 0.25 of x = -2, which is about -1.75, so -1.5 leaves some slack.
    EXPECT_LT(chase->transform()->position().x, -1.5f);
}

TEST_F(MoveEvents, FollowerCopiesItsTargetEveryPhysicsStep) {
    GameObject* target = w.CreateObject("Target");
    auto* f = w.CreateObject("Shadow")->AddComponent<EventFollowObject>();
    f->targetTsf = target;
    target->transform()->SetPosition({1, 2, 3});
    // One frame of 1/30 s is longer than a physics step of 0.02 s, so it is enough for the copy to
    // happen.
    w.Frame();
    EXPECT_EQ(f->transform()->position(), (Vec3{1, 2, 3}));
    f->SetEnabled(false);
    target->transform()->SetPosition({5, 5, 5});
    w.Frame();
    EXPECT_EQ(f->transform()->position(), (Vec3{1, 2, 3}));
}

TEST_F(MoveEvents, CounterweightSinksOneAndRaisesTheOtherUntilTheBottom) {
    GameObject* a = w.CreateObject("Sinking");
    GameObject* b = w.CreateObject("Rising");
    a->transform()->SetPosition({0, 1, 0});
    auto* ud = w.CreateObject("Scale")->AddComponent<EventUpDown>();
    ud->thisTsf = a;
    ud->otherTsf = b;
    ud->speed = 3;
    ud->bottomPosY = 0;
    RunUntil(w, 0.5);
    EXPECT_FLOAT_EQ(a->transform()->position().y, 1);  // not moving yet
    ud->Move(true);
    w.Frame();
    // At speed 3 a frame moves each object by 3 / 30 = 0.1, one down and the other up.
    EXPECT_NEAR(a->transform()->position().y, 0.9f, 1e-5);
    EXPECT_NEAR(b->transform()->position().y, 0.1f, 1e-5);
    // From height 1 the bottom is about ten frames away, so two seconds leave plenty of time to
    // overshoot if the stop failed.
    RunUntil(w, w.time() + 2);
    EXPECT_LE(a->transform()->position().y, 0);
    EXPECT_GT(a->transform()->position().y, -0.1f - 1e-5);  // at most one step past the bottom
    // Both objects move by the same amount, so their heights still add up to the starting 1 + 0.
    EXPECT_NEAR(a->transform()->position().y + b->transform()->position().y, 1, 1e-5);
}

// Both movers run for about 30 frames with a reference missing, and the total must still be two
// errors: a mover reports its problem once, not every frame.
TEST_F(MoveEvents, MoversWithoutTheirObjectsLogOnceAndStayPut) {
    LogCapture log;
    auto* f = w.CreateObject("Shadow")->AddComponent<EventFollowObject>();
    auto* ud = w.CreateObject("Scale")->AddComponent<EventUpDown>();
    ud->thisTsf = w.CreateObject("Sinking");
    ud->move = true;
    RunUntil(w, 1);
    EXPECT_EQ(f->transform()->position(), (Vec3{}));
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(log.ErrorsContaining("otherTsf is not set"), 1);
}

}  // namespace
