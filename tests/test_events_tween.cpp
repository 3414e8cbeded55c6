// Tween-driven movement and transform events.
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "scripting/TweenEvents.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

namespace {

// The length of one world frame. Tweens and delays advance only on frames, so this is also the
// tolerance for the times at which events fire.
constexpr double kFrame = 1.0 / 30;

// Tweens live in a global list, so a looping one would outlast its test. The destructor body runs
// before the members are destroyed, which means the tweens are killed while the world and its
// objects still exist.
class TweenEvents : public ::testing::Test {
protected:
    World w;
    LogCapture log;  // the back-and-forth tweens log each run
    ~TweenEvents() override { Tweens::KillAll(); }
    GameObject* Obj(const std::string& name, Vec3 pos = {}) {
        GameObject* g = w.CreateObject(name);
        g->transform()->SetPosition(pos);
        return g;
    }
    // Advances `seconds` and returns the game time reached.
    double Run(double seconds) {
        RunUntil(w, w.time() + seconds);
        return w.time();
    }
};

// The running time follows from the distance: 3 units at speed 2 take 1.5 s, so after 0.75 s the
// lift is half way, at 1.5.
TEST_F(TweenEvents, MoveAddTravelsItsOffsetAtItsSpeed) {
    auto* m = Obj("Lift")->AddComponent<EventMoveAdd>();
    m->moveAdd = {0, 3, 0};
    m->speed = 2;
    int finished = 0;
    Listen(m->m_FinishEvent, [&] { ++finished; });
    w.Frame();
    m->Play();
    Run(0.75);
    EXPECT_NEAR(m->transform()->position().y, 1.5f, 2.0f / 30 + 1e-4);  // linear by default (within a frame's step)
    Run(0.75);
    EXPECT_NEAR(m->transform()->position().y, 3, 1e-4);
    EXPECT_EQ(finished, 1);
    // MoveAddY both sets the offset and plays it. It replaces the whole vector, so moveAdd reads
    // {0, -3, 0} afterwards, and the trip back from 3 to 0 takes another 1.5 s.
    m->MoveAddY(-3);
    Run(1.5);
    EXPECT_NEAR(m->transform()->position().y, 0, 1e-4);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(m->moveAdd, (Vec3{0, -3, 0}));
}

TEST_F(TweenEvents, MoveAddResetAndCleanFinishEvent) {
    GameObject* g = Obj("Block", {1, 1, 0});
    auto* m = g->AddComponent<EventMoveAdd>();
    m->moveAdd = {4, 0, 0};
    m->speed = 4;
    int finished = 0;
    Listen(m->m_FinishEvent, [&] { ++finished; });
    w.Frame();  // Start remembers the position
    m->Play();
    // The move lasts 4 / 4 = 1 s, so two seconds are enough for it to finish.
    Run(2);
    EXPECT_NEAR(g->transform()->position().x, 5, 1e-4);
    // Reset goes back to the position stored at Start, not to the start of the latest move, and
    // takes effect at once.
    m->Reset();
    EXPECT_EQ(g->transform()->position(), (Vec3{1, 1, 0}));
    // With the listeners removed, the second full run must leave the count at 1.
    m->CleanFinishEvent();
    m->Play();
    Run(2);
    EXPECT_EQ(finished, 1);
    m->Play();
    // Stop comes in the same frame as Play. A tween that survived it would carry the block on
    // during the next second.
    m->Stop();
    Vec3 at = g->transform()->position();
    Run(1);
    EXPECT_EQ(g->transform()->position(), at);
}

// The three movers are disabled in the same way, but only EventMoveTo has moveOnDisable, and it is
// on by default. The other two must ignore their calls.
TEST_F(TweenEvents, DisabledMoversDoNothingUnlessAllowed) {
    auto* add = Obj("A")->AddComponent<EventMoveAdd>();
    auto* limit = Obj("B")->AddComponent<EventMoveAddLimit>();
    GameObject* door = Obj("Door");
    auto* to = Obj("C")->AddComponent<EventMoveTo>();
    to->targetObject = door;
    to->pos1 = {0, 3, 0};
    int arrived = 0;
    Listen(to->Pos1Event, [&] { ++arrived; });
    // The components start while still enabled; they are switched off only after this frame.
    w.Frame();
    for (Component* c : std::vector<Component*>{add, limit, to}) c->SetEnabled(false);
    add->MoveAddX(2);
    limit->MoveAddX(2);
    to->MoveToPos1();  // moveOnDisable: moves although disabled
    Run(2);
    EXPECT_EQ(add->transform()->position(), (Vec3{}));
    EXPECT_EQ(limit->transform()->position(), (Vec3{}));
    EXPECT_NEAR(door->transform()->localPosition().y, 3, 1e-4);
    EXPECT_EQ(arrived, 1);
    // The completion message appears once, matching the single Pos1Event.
    EXPECT_EQ(std::count(log.infos.begin(), log.infos.end(), "pos1 complete"), 1);
    to->moveOnDisable = false;
    to->pos2 = {0, -3, 0};
    // With moveOnDisable off, the same disabled component ignores the call. The door stays at 3,
    // although pos2 lies 6 units below.
    to->MoveToPos2();
    Run(3);
    EXPECT_NEAR(door->transform()->localPosition().y, 3, 1e-4);
}

// The clamp comes before the duration is worked out, so a shortened move also takes less time. In
// the first case 4 + 3 = 7 is cut to 5, and 1 unit at speed 2 takes 0.5 s. In the second 4 - 6 =
// -2 is raised to 1, giving 3 / 2 = 1.5 s. In the third x is cut from 7 to 3 while z still moves
// by 1, so the distance is the root of 2 and the time 0.7071 s. In the last no limit is on and the
// full 3 units are travelled.
TEST_F(TweenEvents, MoveAddLimitClampsItsTarget) {
    struct Case {
        Vec3 start, moveAdd;
        bool limitX, limitY;
        Vec3 end;
        double seconds;
    };
    const Case cases[] = {
        {{0, 4, 0}, {0, 3, 0}, false, true, {0, 5, 0}, 0.5},    // above maxY 5: to 5, in distance / speed
        {{0, 4, 0}, {0, -6, 0}, false, true, {0, 1, 0}, 1.5},   // below minY 1
        {{2, 0, 0}, {5, 0, 1}, true, false, {3, 0, 1}, 0.7071},  // x clamped, z never
        {{0, 4, 0}, {0, 3, 0}, false, false, {0, 7, 0}, 1.5},
    };
    for (const auto& cs : cases) {
        auto* m = Obj("Slider", cs.start)->AddComponent<EventMoveAddLimit>();
        m->moveAdd = cs.moveAdd;
        m->speed = 2;
        m->limitX = cs.limitX;
        m->limitY = cs.limitY;
        m->minX = -3;
        m->maxX = 3;
        m->minY = 1;
        m->maxY = 5;
        // Each slider needs its own frame to start before Play. Sliders from earlier cases stay in
        // the world, but every component has its own tween.
        w.Frame();
        m->Play();
        // Stops the test here if Play made no tween, because the duration of that tween is read
        // next.
        ASSERT_TRUE(m->m_tweener.IsActive());
        EXPECT_NEAR(m->m_tweener.Duration(), cs.seconds, 1e-3);
        // The extra 0.1 s is three frames of slack, so that rounding of the frame times cannot
        // leave the tween unfinished.
        Run(cs.seconds + 0.1);
        Vec3 p = m->transform()->localPosition();
        EXPECT_NEAR(p.x, cs.end.x, 1e-4);
        EXPECT_NEAR(p.y, cs.end.y, 1e-4);
        EXPECT_NEAR(p.z, cs.end.z, 1e-4);
    }
}

// backwardDelay holds the object at endPos only; no pause follows the backward run. The sample at
// 3.5 s decides it: the saw is half way forward again at x = 1, whereas a pause at the start would
// show 0.
TEST_F(TweenEvents, LoopingPositionPausesOnlyBeforeTheBackwardRun) {
    GameObject* saw = Obj("Saw");
    auto* t = Obj("Mover")->AddComponent<EventTweenPosition>();
    t->targetObject = saw;
    t->endPos = {2, 0, 0};
    t->forwardTime = 1;
    t->backwardTime = 1;
    t->backwardDelay = 1;
    t->loop = true;
    int finished = 0;
    Listen(t->m_FinishEvent, [&] { ++finished; });
    w.Frame();
    t->Play();
    const double t0 = w.time() - kFrame;  // the first pass is in the frame of the call
    struct Sample {
        double at;
        float x;
    };
    // forward 0-1, pause 1-2, backward 2-3, forward again at once 3-4, pause 4-5 ...
    const Sample samples[] = {{0.5, 1}, {1.5, 2}, {2.5, 1}, {3.5, 1}, {4.5, 2}, {5.5, 1}};
    for (const auto& s : samples) {
        RunUntil(w, t0 + s.at);
        // The saw moves 2 units per second, or about 0.067 per frame, so 0.08 allows for being one
        // frame off.
        EXPECT_NEAR(saw->transform()->localPosition().x, s.x, 0.08f) << "at " << s.at;
    }
    // A looping tween has no end, so the finish event must not fire even though two backward runs
    // have taken place or begun.
    EXPECT_EQ(finished, 0);
}

// The forward run begins where the block stands, at x = 5, and not at starPos; only the backward
// run ends at starPos. Both runs together last 1 s, so the 1.2 s below cover them.
TEST_F(TweenEvents, PositionWithoutLoopFinishesAfterTheBackwardRunAndReplaysFromItsStart) {
    GameObject* block = Obj("Block", {5, 0, 0});
    auto* t = Obj("Mover")->AddComponent<EventTweenPosition>();
    t->targetObject = block;
    t->starPos = {0, 0, 0};
    t->endPos = {0, 2, 0};
    t->forwardTime = 0.5f;
    t->backwardTime = 0.5f;
    int finished = 0;
    Listen(t->m_FinishEvent, [&] { ++finished; });
    w.Frame();
    t->Play();
    Run(1.2);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(block->transform()->localPosition().x, 0, 1e-4);  // backward run ends at starPos
    // The block is moved away so that the replay can be told apart from a run that starts at the
    // current position.
    block->transform()->SetLocalPosition({9, 9, 0});
    t->Play();  // a restarted tween jumps back to where it first started
    w.Frame();
    // The forward run takes 0.5 s, or 15 frames, so the first frame covers 5 / 15 and x is about
    // 4.67. Starting from 9 it would be 8.4.
    EXPECT_NEAR(block->transform()->localPosition().x, 5 - 5.0f / 15, 1e-3);
    t->Stop();
    EXPECT_FALSE(t->tweener1.IsActive());
    // SetStartPos places the block at starPos immediately, with no tween, so it is checked without
    // a frame.
    t->SetStartPos();
    EXPECT_EQ(block->transform()->localPosition(), (Vec3{}));
}

// haveCallBack decides whether the tween goes on after the forward run. Without it, the forward
// start event still fires, but the forward finish event and the whole backward part are left out,
// so the scale stays at endScale.
TEST_F(TweenEvents, ScaleAdvWithoutCallbacksStopsAtTheEndScale) {
    GameObject* m = Obj("Mushroom");
    auto* t = Obj("Scaler")->AddComponent<EventTweenScaleAdv>();
    t->targetObject = m;
    t->starScale = {1, 1, 1};
    t->endScale = {2, 2, 1};
    t->forwardTime = 0.5f;
    t->backwardTime = 0.5f;
    t->haveCallBack = false;
    int events = 0;
    Listen(t->m_forwardFinishEvent, [&] { ++events; });
    Listen(t->m_backwardStartEvent, [&] { ++events; });
    Listen(t->m_backwardFinishEvent, [&] { ++events; });
    int starts = 0;
    Listen(t->m_forwardStartEvent, [&] { ++starts; });
    w.Frame();
    t->Play();
    // Two seconds are twice the length of both runs together, so a backward run would have
    // finished by now and shown up in the scale.
    Run(2);
    EXPECT_EQ(m->transform()->localScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(starts, 1);
}

// The chain starts by itself. Counted from the first frame, the forward run starts at 0.5 s and
// ends at 1.0, then the 1 s backwardDelay passes, and the backward run goes from 2.0 to 2.5.
// Running for 4 s covers all of it with room to spare.
TEST_F(TweenEvents, ScaleAdvChainsWithItsEventsAndPauses) {
    GameObject* m = Obj("Mushroom");
    auto* t = Obj("Scaler")->AddComponent<EventTweenScaleAdv>();
    t->targetObject = m;
    t->starScale = {1, 1, 1};
    t->endScale = {3, 3, 1};
    t->forwardTime = 0.5f;
    t->backwardTime = 0.5f;
    t->backwardDelay = 1;
    t->playOnStart = true;
    t->playOnStartDelay = 0.5f;
    std::vector<std::pair<std::string, double>> seen;
    // Builds a listener that stores its label with the game time. The label is captured by value
    // because note has returned by the time the event fires; seen is captured by reference and
    // outlives the calls.
    auto note = [&](const char* what) { return [&seen, what] { seen.push_back({what, W().time()}); }; };
    Listen(t->m_forwardStartEvent, note("fs"));
    Listen(t->m_forwardFinishEvent, note("ff"));
    Listen(t->m_backwardStartEvent, note("bs"));
    Listen(t->m_backwardFinishEvent, note("bf"));
    w.Frame();  // starts; Play is due 0.5 s later
    const double t0 = w.time();
    Run(4);
    std::vector<std::string> order;
    for (auto& s : seen) order.push_back(s.first);
    EXPECT_EQ(order, (std::vector<std::string>{"fs", "ff", "bs", "bf"}));
    // The order check above does not stop the test, so the size is asserted before seen is
    // indexed.
    ASSERT_EQ(seen.size(), 4u);
    // The delay can only end on a frame, so the event may come up to one frame late; the 1e-6
    // absorbs rounding.
    EXPECT_NEAR(seen[0].second - t0, 0.5, kFrame + 1e-6);
    EXPECT_NEAR(seen[2].second - seen[1].second, 1, kFrame + 1e-6);
    EXPECT_EQ(m->transform()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(std::count(log.infos.begin(), log.infos.end(), "ForwardEvent"), 1);
    EXPECT_EQ(std::count(log.infos.begin(), log.infos.end(), "BackwardEvent"), 1);
}

// Play is never called here. The key alone starts the tween, through whatever the component does
// in its own frame.
TEST_F(TweenEvents, PlayKeyPlaysEveryBackAndForthTween) {
    GameObject* a = Obj("A");
    auto* t = Obj("Scaler")->AddComponent<EventTweenScale>();
    t->targetObject = a;
    t->endScale = {2, 2, 2};
    t->starScale = {1, 1, 1};
    t->forwardTime = 0.2f;
    t->backwardTime = 0.2f;
    w.Frame();
    Input::SetKey(Key::P, true);
    w.Frame();
    // The input frame is closed before the key is released, so the press is seen by exactly one
    // world frame and the tween is not restarted by it.
    Input::EndFrame();
    Input::SetKey(Key::P, false);
    Run(0.1);
    // The check falls inside the 0.2 s forward run, while the scale is still growing.
    EXPECT_GT(a->transform()->localScale().x, 1.05f);
    // Input state is static, so it is cleared for the tests that follow.
    Input::Reset();
}

// The angle to add is reduced to the turn of at most 180 degrees that ends at the same place.
// Adding 270 becomes -90, and adding -200 to 90 becomes +160, which ends at 250. From 350, adding
// 20 passes through zero and ends at 10.
TEST_F(TweenEvents, AddRotationTurnsTheShortestWay) {
    struct Case {
        float startZ;
        int angle;
        float endZ;
        float turn;  // signed turn the shortest way
    };
    const Case cases[] = {{0, 90, 90, 90}, {0, 270, 270, -90}, {350, 20, 10, 20}, {90, -200, 250, 160}};
    for (const auto& cs : cases) {
        GameObject* room = Obj("Room");
        room->transform()->SetEulerAngles({0, 0, cs.startZ});
        auto* r = Obj("Turner")->AddComponent<EventAddRotation>();
        r->targetTsf = room;
        r->durTime = 1;
        int done = 0;
        Listen(r->m_finishEvent, [&] { ++done; });
        w.Frame();
        r->AddRotation(cs.angle);
        Run(0.5);
        // Half way the object has turned part of the way, in the direction of the shortest turn.
        float moved = Repeat360(room->transform()->eulerAngles().z - cs.startZ + 180) - 180;
        // The wrap above turns the change into a signed angle: from 0, a reading of 315 gives 315
        // + 180 = 495, wrapped to 135, minus 180 = -45. The product with turn is positive only
        // when both have the same sign, so a turn the long way round fails here.
        EXPECT_GT(moved * cs.turn, 0) << cs.startZ << " + " << cs.angle;
        EXPECT_LT(std::fabs(moved), std::fabs(cs.turn)) << cs.startZ << " + " << cs.angle;
        // Together with the first half second this makes 1.1 s, just past durTime.
        Run(0.6);
        EXPECT_NEAR(Repeat360(room->transform()->eulerAngles().z), cs.endZ, 0.01f);
        EXPECT_EQ(done, 1);
    }
}

// A step that stays inside the bounds is animated, while one that reaches or passes a bound sets
// that bound at once. That is why some checks below come after a run and others directly after the
// call.
TEST_F(TweenEvents, ScaleAddStepsAndJumpsToItsBounds) {
    GameObject* g = Obj("Balloon");
    auto* s = g->AddComponent<EventScaleAdd>();
    s->addScale = {1, 1, 0};
    s->maxScale = {3, 3, 1};
    s->minScale = {1, 1, 1};
    s->durTime = 0.5f;
    w.Frame();
    s->AddScale();  // 1 -> 2, animated
    w.Frame();
    EXPECT_GT(g->transform()->localScale().x, 1);
    EXPECT_LT(g->transform()->localScale().x, 2);
    Run(0.6);
    EXPECT_NEAR(g->transform()->localScale().x, 2, 1e-4);
    s->AddScale();  // 2 + 1 reaches maxScale x: set at once
    EXPECT_EQ(g->transform()->localScale(), (Vec3{3, 3, 1}));
    // On x, 3 - 2.5 = 0.5 lies below the minimum of 1. The whole minScale is then taken: y has no
    // change of its own, yet it goes from 3 to 1 as well.
    s->addScale = {-2.5f, 0, 0};
    s->AddScale();
    EXPECT_EQ(g->transform()->localScale(), (Vec3{1, 1, 1}));
    // A disabled component ignores AddScale; without this the scale would grow to 2 during the
    // next second.
    s->SetEnabled(false);
    s->addScale = {1, 1, 0};
    s->AddScale();
    Run(1);
    EXPECT_EQ(g->transform()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenEvents, RotationSwingsBackAndForth) {
    GameObject* g = Obj("Pendulum");
    auto* r = g->AddComponent<EventTweenRotation>();
    // The forward run goes to this angle itself, it does not add it: the third check finds 30
    // again after the swing to -30, where adding would have given 0.
    r->toV3 = {0, 0, 30};
    r->fromV3 = {0, 0, -60};  // backward adds this
    r->durTime = 0.5f;
    r->isLoop = true;
    w.Frame();
    r->Play();
    Run(0.5);
    EXPECT_NEAR(g->transform()->localEulerAngles().z, 30, 0.5f);
    Run(0.5);
    // Angles are read as 0 to 360, so -30 comes back as 330. The wrap gives 330 + 180 = 510, then
    // 150, then -30, which can be compared directly.
    EXPECT_NEAR(Repeat360(g->transform()->localEulerAngles().z + 180) - 180, -30, 0.5f);
    Run(0.5);
    EXPECT_NEAR(g->transform()->localEulerAngles().z, 30, 0.5f);
}

// The duration is distance / speed, so a speed of 0 gives no usable time and Play has to refuse.
// EventMoveTo does not fall back to its own object when targetObject is missing.
TEST_F(TweenEvents, MoverWithoutSpeedOrTargetLogsOneLine) {
    auto* m = Obj("Lift")->AddComponent<EventMoveAdd>();
    m->moveAdd = {0, 1, 0};
    m->speed = 0;
    auto* to = Obj("Door")->AddComponent<EventMoveTo>();
    w.Frame();
    m->Play();
    to->MoveToPos2();
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(log.ErrorsContaining("speed 0"), 1);
    EXPECT_EQ(log.ErrorsContaining("MoveToPos2: targetObject is not set"), 1);
    // Neither refused call may leave a tween behind. The count is global, so it relies on each
    // earlier test having killed its own tweens.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
