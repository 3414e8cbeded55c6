// The pan recognizer for several fingers, pinned fingers (the mouse's way to hold more than one
// point) and how both reach the frame loop and the replay recorder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/app/Replay.h"
#include "engine/core/World.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"

using namespace eng;

namespace {
// One callback as the recognizer reported it: state, then per touch "id@x[+|-]" (+ began, - ended).
struct Seen {
    std::vector<std::string> calls;
    void Attach(PanGesture& g) {
        g.stateUpdated = [this](PanGesture& p) {
            std::string s = GestureStateName(p.state());
            for (const GestureTouch& t : p.touches())
                s += " " + std::to_string(t.id) + "@" + std::to_string(int(t.position.x)) + (t.began ? "+" : "") + (t.ended ? "-" : "");
            calls.push_back(s);
        };
    }
};

std::vector<GestureTouch> Down(std::initializer_list<std::pair<int, float>> fingers) {
    std::vector<GestureTouch> v;
    for (auto [id, x] : fingers) v.push_back({id, {x, 50}});
    return v;
}
}  // namespace

TEST(PanGesture, FollowsFingersThatComeAndGoAndEndsWhenTheLastLifts) {
    PanGesture g(1, 32, 0);
    Seen seen;
    seen.Attach(g);
    struct Step {
        std::vector<GestureTouch> down;
        const char* expected;  // "" for no callback
    } steps[] = {
        {{}, ""},
        {Down({{0, 10}}), "Began 0@10+"},
        {Down({{0, 10}}), ""},  // nothing moved
        {Down({{0, 20}}), "Executing 0@20"},
        {Down({{0, 20}, {1, 70}}), "Executing 0@20 1@70+"},
        {Down({{1, 70}}), "Executing 1@70 0@20-"},
        {{}, "Ended 1@70-"},
        {{}, ""},
        {Down({{2, 5}}), "Began 2@5+"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        seen.calls.clear();
        g.Update(steps[i].down);
        if (*steps[i].expected) {
            ASSERT_EQ(seen.calls.size(), 1u);
            EXPECT_EQ(seen.calls[0], steps[i].expected);
        } else {
            EXPECT_TRUE(seen.calls.empty()) << seen.calls[0];
        }
    }
    EXPECT_EQ(g.state(), GestureState::Began);
    g.Reset();
    EXPECT_EQ(g.state(), GestureState::Possible);
    EXPECT_TRUE(g.touches().empty());
}

TEST(PanGesture, TouchLimitsAndMovementThreshold) {
    // At most two touches tracked: a third finger is not seen until one of the two lifts.
    PanGesture two(1, 2, 0);
    Seen a;
    a.Attach(two);
    two.Update(Down({{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(a.calls.back(), "Began 0@1+ 1@2+");
    two.Update(Down({{1, 2}, {2, 3}}));
    EXPECT_EQ(a.calls.back(), "Executing 1@2 2@3+ 0@1-");
    // Two fingers needed: one finger is no gesture; lifting back to one ends it.
    PanGesture pair(2, 32, 0);
    Seen b;
    b.Attach(pair);
    pair.Update(Down({{0, 1}}));
    EXPECT_TRUE(b.calls.empty());
    pair.Update(Down({{0, 1}, {1, 9}}));
    pair.Update(Down({{1, 9}}));
    EXPECT_EQ(b.calls, (std::vector<std::string>{"Began 0@1 1@9+", "Ended 1@9 0@1-"}));
    // A threshold of 10 pixels: the centre of the touches has to move that far before it begins.
    PanGesture far(1, 32, 10);
    Seen c;
    c.Attach(far);
    far.Update(Down({{0, 100}}));
    far.Update(Down({{0, 106}}));
    EXPECT_TRUE(c.calls.empty());
    far.Update(Down({{0, 111}}));
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].rfind("Began", 0), 0u);
}

class PinTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    static std::vector<int> Fingers() {
        std::vector<int> v;
        for (int i = 0; i < Input::touchCount(); ++i) v.push_back(Input::GetTouch(i).fingerId);
        return v;
    }
};

TEST_F(PinTest, ACtrlClickPinsAFingerAndAClickOnItLiftsIt) {
    EXPECT_TRUE(Input::TogglePin({100, 100}));
    EXPECT_TRUE(Input::TogglePin({400, 300}));
    EXPECT_EQ(Fingers(), (std::vector<int>{Input::kFirstPin, Input::kFirstPin - 1}));
    ASSERT_EQ(Input::pinPositions().size(), 2u);
    EXPECT_FLOAT_EQ(Input::pinPositions()[1].x, 400);
    // Within the pin radius of the first: it is lifted, the other stays.
    EXPECT_FALSE(Input::TogglePin({100 + Input::kPinRadius * 0.7f, 100 - Input::kPinRadius * 0.7f}));
    EXPECT_EQ(Fingers(), (std::vector<int>{Input::kFirstPin - 1}));
    // Its id is free again for the next pin; ids in use by real fingers are skipped.
    Input::Pointer({Input::kFirstPin, PointerPhase::Down, {5, 5}});
    EXPECT_TRUE(Input::TogglePin({700, 100}));
    EXPECT_EQ(Fingers().back(), Input::kFirstPin - 2);
    // At most kMaxPins at once.
    while (Input::TogglePin({float(Input::pinPositions().size()) * 200 + 50, 900})) {
    }
    EXPECT_EQ(int(Input::pinPositions().size()), Input::kMaxPins - 1) << "one id is held by the real finger";
    // A touch up of a pinned finger (a replay lifting it) unpins it; LiftAllPins lifts the rest.
    Input::Pointer({Input::kFirstPin - 1, PointerPhase::Up, {400, 300}});
    EXPECT_EQ(int(Input::pinPositions().size()), Input::kMaxPins - 2);
    Input::LiftAllPins();
    EXPECT_TRUE(Input::pinPositions().empty());
    EXPECT_EQ(Fingers(), (std::vector<int>{Input::kFirstPin})) << "the real finger is no pin";
    // While input is held for a script, a Ctrl + click pins nothing.
    Input::HoldForScript(true);
    EXPECT_FALSE(Input::TogglePin({600, 600}));
    EXPECT_TRUE(Input::pinPositions().empty());
    Input::HoldForScript(false);
}

TEST_F(PinTest, PinnedFingersAreRecordedAsTouchesAndPlayBackAsThem) {
    testsupport::TempDir d;
    ReplayRecorder rec;
    ASSERT_TRUE(rec.Open(d.File("pin.replay"), {}));
    Input::SetListener(&rec);
    rec.BeginFrame(0.5, 800, 600);
    Input::TogglePin({120, 80});
    rec.BeginFrame(1.0, 800, 600);
    Input::TogglePin({121, 81});
    Input::SetListener(nullptr);
    ASSERT_TRUE(rec.Close());
    std::vector<ReplayEvent> events;
    std::vector<std::string> errors;
    ASSERT_TRUE(Replay::Load(d.File("pin.replay"), {}, events, errors));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Replay::Format(events[0]), "0.5000 touch down 9 120 80");
    EXPECT_EQ(Replay::Format(events[1]), "1.0000 touch up 9 120 80");
    Input::Reset();
    ReplayPlayer player(events);
    player.Apply(0.5, {});
    EXPECT_EQ(Fingers(), (std::vector<int>{9}));
    player.Apply(1.0, {});
    EXPECT_TRUE(Fingers().empty());
}

TEST_F(PinTest, TheFrameLoopFeedsRegisteredRecognizersWithFingersAndTheHeldMouse) {
    Physics2D::ResetSettings();
    auto w = std::make_unique<World>();
    // A collider makes the physics world, which drives the recognizers.
    w->CreateObject("Floor")->AddComponent<BoxCollider2D>();
    PanGesture g(1, 32, 0);
    Seen seen;
    seen.Attach(g);
    Gestures::Add(&g);
    Gestures::Add(&g);
    EXPECT_EQ(Gestures::count(), 1u);
    auto frame = [&] {
        w->Frame();
        Input::EndFrame();
    };
    Input::TogglePin({300, 200});
    frame();
    Input::Pointer({Input::kMouse, PointerPhase::Down, {500, 200}, 0});
    frame();
    Input::Pointer({Input::kMouse, PointerPhase::Move, {510, 200}, 0});  // hovering with the button up is no touch
    Input::Pointer({Input::kMouse, PointerPhase::Up, {510, 200}, 0});
    frame();
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"Began 9@300+", "Executing 9@300 -1@500+", "Executing 9@300 -1@500-"}));
    Gestures::Remove(&g);
    EXPECT_EQ(Gestures::count(), 0u);
    seen.calls.clear();
    Input::LiftAllPins();
    frame();
    EXPECT_TRUE(seen.calls.empty()) << "a removed recognizer hears nothing";
}
