// Draggable objects, the clock, bricks, the wall, the lever and the counters in a fixture level played
// through the real game, with fingers and the mouse on the stage.
#include <cmath>

#include "actors/ControlButtons.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "gadgets/Breakables.h"
#include "gadgets/Counters.h"
#include "gadgets/Drag.h"
#include "gadgets/NumberBox.h"
#include "game/AchievementCtrl.h"
#include "scripting/GameAccess.h"
#include "test_gadgets_fixture.h"

using namespace eng;

namespace {
class Gadgets : public PropLevel {
protected:
    void SetUp() override { Play("gadgets"); }
    // One pixel in world units at the main camera's zoom.
    float PixelWorld() { return 1.0f / (ScreenOf({1, 0, 0}).x - ScreenOf({0, 0, 0}).x); }
};
}  // namespace

TEST_F(Gadgets, APlankFollowsOneFingerWhileTheOtherHoldsTheRightButton) {
    GameObject* plank = Obj("Plank");
    ButtonPress* button = scripting::RightButton();
    ASSERT_NE(button, nullptr);
    auto* right = button->gameObject()->GetComponent<RectTransform>();
    ASSERT_NE(right, nullptr);
    Vec2 c[4];
    right->GetScreenCorners(c);
    Vec2 held = (c[0] + c[2]) * 0.5f;
    Vec3 p0 = plank->transform()->position();
    float unitX = UnitPos().x;
    // Finger 0 presses the plank 0.5 right of its centre, then finger 1 holds the right button.
    Vec2 press = At("Plank", {0.5f, 0});
    Vec2 off = ScreenOf(p0) - press;  // kept in screen pixels from the press on
    Finger(0, PointerPhase::Down, press);
    Frames(1);
    Finger(1, PointerPhase::Down, held);
    Frames(1);
    EXPECT_NEAR(plank->transform()->position().x, p0.x, 1e-3) << "pressed off-centre, it does not jump to the finger";
    // Finger 0 moves 2 units right, then far beyond the right edge (8).
    float px = 1 / PixelWorld();
    for (int i = 1; i <= 10; ++i) {
        Finger(0, PointerPhase::Move, press + Vec2(0.2f * px * float(i), -0.1f * px * float(i)));
        Frames(1);
    }
    // The camera follows the walking unit: the plank sits under the finger (plus the press offset).
    Vec2 f = press + Vec2(2 * px, -1 * px);
    EXPECT_NEAR(plank->transform()->position().x, ScreenToWorldPoint({f.x + off.x, f.y + off.y, 0}).x, 0.01f);
    EXPECT_GT(plank->transform()->position().x, p0.x + 2);
    EXPECT_FLOAT_EQ(plank->transform()->position().y, p0.y);
    Finger(0, PointerPhase::Move, press + Vec2(12 * px, 0));
    Frames(1);
    EXPECT_FLOAT_EQ(plank->transform()->position().x, 8);
    EXPECT_GT(UnitPos().x, unitX + 1.0f) << "the unit walked right meanwhile";
    // Lifting the dragging finger ends the drag; the other finger still walks the unit.
    Finger(0, PointerPhase::Up, press + Vec2(12 * px, 0));
    Frames(1);
    Finger(1, PointerPhase::Move, held);
    Frames(1);
    float x = UnitPos().x;
    Frames(5);
    EXPECT_FLOAT_EQ(plank->transform()->position().x, 8);
    EXPECT_GT(UnitPos().x, x);
    Finger(1, PointerPhase::Up, held);
    Frames(1);
}

TEST_F(Gadgets, DragLimitsHoldOnEachAxis) {
    float px = 1 / PixelWorld();
    struct Case {
        const char* obj;
        Vec2 move;      // world units the mouse moves
        Vec3 expected;  // where the object ends
    } cases[] = {
        {"Block", {1, 4}, {30, 5, 0}},        // DragObjectY: y stops at 5, x never changes
        {"Block", {0, -9}, {30, 0, 0}},
        {"Lid", {2, -5}, {36, 1, 0}},         // DragObjectAdvanceMinY: slides along y = 1
        {"Lid", {-1, 1.5f}, {35, 2.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.obj) + " " + std::to_string(c.move.x) + "," + std::to_string(c.move.y));
        Vec2 p = At(c.obj);
        Mouse(PointerPhase::Down, p);
        Frames(1);
        Mouse(PointerPhase::Move, p + Vec2(c.move.x * px, -c.move.y * px));
        Frames(1);
        Mouse(PointerPhase::Up, p + Vec2(c.move.x * px, -c.move.y * px));
        Frames(1);
        EXPECT_NEAR(Obj(c.obj)->transform()->position().x, c.expected.x, 1e-3);
        EXPECT_NEAR(Obj(c.obj)->transform()->position().y, c.expected.y, 1e-3);
    }
}

TEST_F(Gadgets, TheUnitIsDraggableOnlyWhileEnabledAndNeverAfterClose) {
    auto* drag = Unit()->gameObject()->GetComponent<DragObjectAdvance>();
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(Unit()->dragObject.get(), drag);
    EXPECT_FALSE(drag->enabled()) << "the level load disables it";
    float px = 1 / PixelWorld();
    auto dragUp = [&](float units) {
        Vec2 p = ScreenOf(UnitPos());
        Mouse(PointerPhase::Down, p);
        Frames(1);
        Mouse(PointerPhase::Move, p + Vec2(0, -units * px));
        Frames(1);
        float y = UnitPos().y;
        Mouse(PointerPhase::Up, p + Vec2(0, -units * px));
        Frames(30);  // back on the floor
        return y;
    };
    float floorY = UnitPos().y;
    EXPECT_NEAR(dragUp(3), floorY, 0.1f);
    drag->SetEnabled(true);
    EXPECT_NEAR(dragUp(3), floorY + 3, 0.1f);
    drag->Close();
    EXPECT_NEAR(dragUp(3), floorY, 0.1f);
}

TEST_F(Gadgets, ACarriedUnitGathersNoFallingSpeed) {
    auto* drag = Unit()->gameObject()->GetComponent<DragObjectAdvance>();
    ASSERT_NE(drag, nullptr);
    drag->SetEnabled(true);
    float px = 1 / PixelWorld();
    Vec2 p = ScreenOf(UnitPos());
    Mouse(PointerPhase::Down, p);
    Frames(1);
    // Held 4 units up for a second: a free fall from there would have reached the cap long ago.
    Vec2 held = p + Vec2(0, -4 * px);
    for (int i = 0; i < 30; ++i) {
        Mouse(PointerPhase::Move, held);
        Frames(1);
    }
    auto* body = Unit()->gameObject()->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1.0f) << "the body was still falling while held";
    float y = UnitPos().y;
    Mouse(PointerPhase::Up, held);
    Frames(1);
    EXPECT_GT(UnitPos().y, y - 0.5f) << "let go, it starts falling from rest instead of dropping at once";
}

TEST_F(Gadgets, TheClockCountsWholeClockwiseTurnsOfAFingerCirclingIt) {
    auto* clock = Get<DragClock>("Clock");
    ASSERT_NE(clock, nullptr);
    auto* hours = Get<NumberBox>("NumberBox");       // m_TriggerHourEvent: AddNumber
    auto* rounds = Get<UpdateCountMeshText>("Counter");  // m_voidEvent: AddCount (needRounds 2, once)
    Vec2 centre = At("Clock");
    auto around = [&](float deg) {
        float r = 80, a = deg * kDeg2Rad;
        return centre + Vec2(r * std::cos(a), -r * std::sin(a));  // screen y is down
    };
    // A finger circling clockwise from the top in 14 degree steps until three hours are counted.
    Finger(0, PointerPhase::Down, around(90));
    Frames(1);
    float prev = 0;
    int step = 0;
    bool roundsSeen = false;
    while (clock->curHour < 3 && step < 120) {
        ++step;
        Finger(0, PointerPhase::Move, around(90.0f - 14.0f * float(step)));
        Frames(1);
        SCOPED_TRACE(step);
        EXPECT_LE(clock->lastMinAng, prev);
        EXPECT_EQ(clock->curHour, int(-clock->lastMinAng / 360)) << "an hour per full turn of the minute hand";
        EXPECT_EQ(hours->curNumber, clock->curHour);
        if (rounds->curCount == 1 && !roundsSeen) {
            roundsSeen = true;
            EXPECT_LT(clock->lastMinAng, -720.0f);
            EXPECT_GE(prev, -720.0f);
        }
        prev = clock->lastMinAng;
    }
    ASSERT_EQ(clock->curHour, 3);
    EXPECT_TRUE(roundsSeen);
    EXPECT_EQ(rounds->curCount, 1);
    EXPECT_EQ(clock->curEventCount, 1);
    EXPECT_TRUE(clock->isClockWise);
    EXPECT_NEAR(Obj("Clock/Minute")->transform()->localEulerAngles().z, Repeat360(clock->lastMinAng), 0.05f);
    EXPECT_NEAR(Obj("Clock/Hour")->transform()->localEulerAngles().z, Repeat360(clock->lastMinAng / 12), 0.05f);
    EXPECT_TRUE(Logged("lastMinAng:-"));
    // Turning back does not move the hands.
    float at = 90.0f - 14.0f * float(step);
    for (int j = 1; j <= 5; ++j) {
        Finger(0, PointerPhase::Move, around(at + 14.0f * float(j)));
        Frames(1);
    }
    EXPECT_EQ(clock->lastMinAng, prev);
    EXPECT_FALSE(clock->isClockWise);
    Finger(0, PointerPhase::Up, around(at + 70));
    Frames(1);
}

// Where the pointer's angle jumps from -180 to 180 (the line left of the centre) a step still counts
// the short way round: clockwise circling loses nothing there, counter-clockwise circling never winds.
TEST_F(Gadgets, TheClockCountsTheStepAcrossTheLineLeftOfItsCentreTheShortWayRound) {
    auto* clock = Get<DragClock>("Clock");
    ASSERT_NE(clock, nullptr);
    Vec2 centre = At("Clock");
    auto around = [&](float deg) {
        float r = 80, a = deg * kDeg2Rad;
        return centre + Vec2(r * std::cos(a), -r * std::sin(a));
    };
    // Three and a half turns the wrong way, from the top, over the line left of the centre three times.
    Finger(0, PointerPhase::Down, around(90));
    Frames(1);
    for (int step = 1; step <= 84; ++step) {
        Finger(0, PointerPhase::Move, around(90.0f + 15.0f * float(step)));
        Frames(1);
    }
    EXPECT_EQ(clock->lastMinAng, 0.0f);
    EXPECT_EQ(clock->curHour, 0);
    Finger(0, PointerPhase::Up, around(90.0f + 15.0f * 84));
    Frames(1);
    // Then clockwise: every 15 degree step counts, the ones across the line too (the first move only
    // sets where the finger is; the steps keep off the pressed angle itself, which also only sets it).
    Finger(0, PointerPhase::Down, around(90));
    Frames(1);
    for (int step = 1; step <= 75; ++step) {
        Finger(0, PointerPhase::Move, around(83.0f - 15.0f * float(step)));
        Frames(1);
    }
    EXPECT_NEAR(clock->lastMinAng, -15.0f * 74, 0.05f);
    EXPECT_EQ(clock->curHour, 3);
    Finger(0, PointerPhase::Up, around(90.0f - 15.0f * 75));
    Frames(1);
}

TEST_F(Gadgets, AHeadButtBreaksABrickIntoFourFlyingPieces) {
    GameObject* brick = Obj("Brick");
    ASSERT_NE(brick, nullptr);
    std::vector<Ref<GameObject>> pieces;
    for (int i = 0; i < 4; ++i) pieces.push_back(Obj("Brick/Piece" + std::to_string(i)));
    Ref<GameObject> ref = brick;
    PlaceUnit(-10, 0.5f);
    Frames(3);
    Unit()->Jump();
    ASSERT_TRUE(RunUntil([&] { return !ref.get(); }, 20));
    const Vec2 expected[4] = {{3, 12}, {-3, 12}, {3, 8}, {-3, 8}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(pieces[i].get());
        EXPECT_TRUE(pieces[i]->activeSelf());
        EXPECT_EQ(pieces[i]->transform()->parent(), nullptr);
        Vec2 v = pieces[i]->GetComponent<Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, expected[i].x, 1e-3) << i;
        EXPECT_LT(v.y, expected[i].y) << i;  // thrown, then falling under gravity
        EXPECT_GT(v.y, expected[i].y - 3) << i;
    }
    EXPECT_GT(pieces[0]->transform()->position().x, pieces[1]->transform()->position().x);
    Frames(32);  // 1 s after the throw they are gone
    for (auto& p : pieces) EXPECT_FALSE(p.get());
}

TEST_F(Gadgets, TheWallBreaksOnTheSixthHitBrickByBrickAndThenVanishes) {
    auto* wall = Get<BrokenSouthWall>("Wall");
    ASSERT_NE(wall, nullptr);
    auto* ach = AchievementCtrl::Instance();
    int knocks = ach->GetAchievementData(AchievementType::KnockWall2)->curValue;
    for (int i = 1; i <= 5; ++i) wall->HitWall();
    EXPECT_TRUE(wall->m_boxCollider->enabled());
    EXPECT_EQ(ach->GetAchievementData(AchievementType::KnockWall2)->curValue, knocks);
    Ref<GameObject> bricks[3] = {Obj("Wall/Brick2"), Obj("Wall/Brick1"), Obj("Wall/Brick0")};
    Ref<GameObject> wallRef = wall->gameObject();
    wall->HitWall();
    EXPECT_FALSE(wall->m_boxCollider->enabled());
    EXPECT_EQ(ach->GetAchievementData(AchievementType::KnockWall2)->curValue, knocks + 1);
    wall->HitWall();  // broken walls break once
    EXPECT_EQ(ach->GetAchievementData(AchievementType::KnockWall2)->curValue, knocks + 1);
    // One frame, then a brick every 0.25 s (7.5 frames), the wall 0.25 s after the last.
    int goneAt[4] = {0, 0, 0, 0};
    for (int f = 1; f <= 40; ++f) {
        Frames(1);
        for (int b = 0; b < 3; ++b)
            if (!bricks[b].get() && !goneAt[b]) goneAt[b] = f;
        if (!wallRef.get() && !goneAt[3]) goneAt[3] = f;
    }
    EXPECT_EQ(goneAt[0], 1);
    EXPECT_NEAR(goneAt[1] - goneAt[0], 7.5, 1);
    EXPECT_NEAR(goneAt[2] - goneAt[1], 7.5, 1);
    EXPECT_NEAR(goneAt[3] - goneAt[2], 7.5, 1);
}

TEST_F(Gadgets, ALeverOpensTheDoorAndClosesItAgain) {
    auto* sw = Get<Switch>("Lever");
    ASSERT_NE(sw, nullptr);
    std::vector<std::string> order;
    static char kRight, kLeft, kCommon;
    sw->m_rightEvent.AddListener(VoidEvent::Listener::From(&order, &kRight, [&] { order.push_back("right"); }));
    sw->m_leftEvent.AddListener(VoidEvent::Listener::From(&order, &kLeft, [&] { order.push_back("left"); }));
    sw->m_commonEvent.AddListener(VoidEvent::Listener::From(&order, &kCommon, [&] { order.push_back("common"); }));
    EXPECT_NEAR(Obj("Lever/Bar")->transform()->localEulerAngles().z, 45, 1e-3);
    // The door stops the unit.
    Input::SetKey(Key::Right, true);
    Frames(90);
    EXPECT_LT(UnitPos().x, 9.5f);
    Click("Lever");
    EXPECT_FALSE(Obj("Door")->activeSelf());
    EXPECT_NEAR(Obj("Lever/Bar")->transform()->localEulerAngles().z, 315, 1e-3);
    Frames(20);
    EXPECT_GT(UnitPos().x, 10.5f) << "through the open door";
    Input::SetKey(Key::Right, false);
    Click("Lever");
    EXPECT_TRUE(Obj("Door")->activeSelf());
    EXPECT_EQ(order, (std::vector<std::string>{"right", "common", "left", "common"}));
}

TEST_F(Gadgets, ANumberBoxCyclesItsDigitWhenPressed) {
    auto* box = Get<NumberBox>("NumberBox");
    auto* text = Get<TextMesh>("NumberBox/Digit");
    EXPECT_EQ(text->text, "0");
    int events = 0;
    static char key;
    box->m_MouseDownEvent.AddListener(VoidEvent::Listener::From(&events, &key, [&] { ++events; }));
    box->curNumber = 8;
    Click("NumberBox");
    EXPECT_EQ(text->text, "9");
    Click("NumberBox");
    EXPECT_EQ(box->curNumber, 0);
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(events, 2);
    box->AddNumber();  // steps without the event
    EXPECT_EQ(text->text, "1");
    EXPECT_EQ(events, 2);
}

TEST_F(Gadgets, TheCountdownReadsDownToZeroAndTimesOutWithIt) {
    auto* cd = Get<MoreTime>("Countdown");
    auto* text = Get<TextMesh>("Countdown/Display/Text");
    cd->StartTimer();
    EXPECT_TRUE(Obj("Countdown/Display")->activeSelf());
    Frames(15);  // read in the middle of each second
    std::vector<std::string> shown{text->text};
    for (int s = 1; s <= 3; ++s) {
        Frames(30);
        shown.push_back(text->text);
        EXPECT_EQ(gc->runEnded(), s == 3) << s;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(Lost());
    EXPECT_TRUE(Obj("Countdown/Display")->activeSelf()) << "stays visible after the time-out";
    Frames(40);
    EXPECT_EQ(text->text, "0");
    cd->ClearTimer();
    EXPECT_FALSE(Obj("Countdown/Display")->activeSelf());
}

TEST_F(Gadgets, FallingBlocksDropOneByOneOrTogether) {
    auto* group = Get<DropGroup>("Falling");
    ASSERT_EQ(group->items.size(), 3u);
    auto dynamicCount = [&] {
        int n = 0;
        for (auto& it : group->items) n += it->gameObject()->GetComponent<Rigidbody2D>()->bodyType() == RigidbodyType2D::Dynamic;
        return n;
    };
    group->DropItem();
    EXPECT_EQ(dynamicCount(), 1);
    Frames(14);
    EXPECT_EQ(dynamicCount(), 1);
    Frames(2);
    EXPECT_EQ(dynamicCount(), 2);
    Frames(60);
    EXPECT_EQ(dynamicCount(), 3);
    EXPECT_FALSE(group->IsInvoking("DropItem"));
    EXPECT_LT(Obj("Falling/Block0")->transform()->position().y, 1);
    group->Init();
    for (auto& it : group->items) it->gameObject()->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    group->dropTogether = true;
    group->DropItem();
    EXPECT_EQ(dynamicCount(), 3);
}
