// The hell levels' puzzle scripts and the five-card level in a fixture level played through the real
// game: fingers on the stage (real touches and pinned ones), the on-screen buttons, the unit on floor
// buttons, and the card flights.
#include <algorithm>
#include <set>

#include "actors/ControlButtons.h"
#include "engine/app/Replay.h"
#include "engine/input/Gestures.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "gadgets/Counters.h"
#include "gadgets/HellPuzzles.h"
#include "gadgets/Level5Fu.h"
#include "scripting/GameAccess.h"
#include "scripting/MoveEvents.h"
#include "test_gadgets_fixture.h"

using namespace eng;

namespace {
class HellPuzzles : public PropLevel {
protected:
    void SetUp() override { Play("hell"); }
    bool Active(const std::string& path) { return Obj(path)->activeSelf(); }
    Color Tint(const std::string& path) { return Get<SpriteRenderer>(path)->color; }
    static bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
    int Count(const std::string& path) { return Get<UpdateCountMeshText>(path)->curCount; }
    int LogCount(const std::string& text) const {
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

const Color kLit{1, 210 / 255.0f, 0, 1};
const Color kDark{64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1};
}  // namespace

TEST_F(HellPuzzles, TheBatteryLightsInStagesAndFiresOnce) {
    auto* bat = Get<HellBatteryXMR2>("Battery");
    ASSERT_NE(bat, nullptr);
    auto near = [](Color a, Color b) { return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f; };
    // Switch set before each UpdatePart; what is lit afterwards: part 1, part 2 with the wire, part 3, fired.
    enum Switch { None, Rotate, Button, Spine };
    struct Step {
        Switch set;
        bool on;
        bool p1, p2, p3, charged;
    };
    const Step steps[] = {
        {None, false, false, false, false, false},
        {Rotate, true, false, false, false, false},  // rotate alone lights nothing
        {Button, true, true, true, false, false},
        {Spine, true, true, true, true, true},
        {Button, false, true, false, false, true},  // part 1 stays lit
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        switch (steps[i].set) {
            case None: break;
            case Rotate: bat->SetRotate(steps[i].on); break;
            case Button: bat->SetButton(steps[i].on); break;
            case Spine: bat->SetSpine(steps[i].on); break;
        }
        bat->UpdatePart();
        EXPECT_TRUE(near(Tint("Battery/P1a"), steps[i].p1 ? kLit : kDark));
        EXPECT_TRUE(near(Tint("Battery/P1b"), steps[i].p1 ? kLit : kDark));
        EXPECT_TRUE(near(Tint("Battery/P2a"), steps[i].p2 ? kLit : kDark));
        EXPECT_TRUE(near(Tint("Battery/Wire"), steps[i].p2 ? kLit : kDark));
        EXPECT_TRUE(near(Tint("Battery/P3a"), steps[i].p3 ? kLit : kDark));
        EXPECT_EQ(Active("Charged"), steps[i].charged);
    }
    // Once fired it never fires again, even when all three come back on.
    Obj("Charged")->SetActive(false);
    bat->SetButton(true);
    bat->UpdatePart();
    EXPECT_TRUE(bat->allRight());
    EXPECT_FALSE(Active("Charged"));
}

TEST_F(HellPuzzles, TwoTargetsTouchedTogetherWithTwoFingersOrOneCoveringBoth) {
    auto* two = Get<HellBatteryXMR3>("TwoTouch");
    ASSERT_NE(two, nullptr);
    // One finger on A, lifted, then one on B: never both at once.
    Finger(0, PointerPhase::Down, At("TargetA"));
    Frames(1);
    EXPECT_TRUE(two->target1Touch);
    EXPECT_FALSE(two->target2Touch);
    Finger(0, PointerPhase::Up, At("TargetA"));
    Frames(1);
    Finger(1, PointerPhase::Down, At("TargetB"));
    Frames(1);
    EXPECT_FALSE(two->target1Touch);
    EXPECT_TRUE(two->target2Touch);
    EXPECT_FALSE(Active("BothTouched"));
    // A second finger on A while B is held.
    Finger(2, PointerPhase::Down, At("TargetA", {0.3f, 0.3f}));
    Frames(1);
    EXPECT_TRUE(Active("BothTouched"));
    EXPECT_TRUE(two->isTriggerEvent());
    EXPECT_TRUE(Same(Tint("TargetA/Look"), {0, 1, 0, 1}));
    EXPECT_TRUE(Logged("gesture state Began"));
    EXPECT_TRUE(Logged("hit name  TargetA"));
    Finger(1, PointerPhase::Up, At("TargetB"));
    Finger(2, PointerPhase::Up, At("TargetA"));
    Frames(1);
    EXPECT_TRUE(Logged("gesture state Ended"));
    // Fires once.
    Obj("BothTouched")->SetActive(false);
    Finger(3, PointerPhase::Down, At("TargetA"));
    Finger(4, PointerPhase::Down, At("TargetB"));
    Frames(1);
    EXPECT_FALSE(Active("BothTouched"));
    // C and D lie within the touch radius of the point between them: one finger does it.
    Finger(3, PointerPhase::Up, At("TargetA"));
    Finger(4, PointerPhase::Up, At("TargetB"));
    Frames(1);
    Finger(0, PointerPhase::Down, At("TargetC", {0.4f, 0}));
    Frames(1);
    EXPECT_TRUE(Active("CloseTouched"));
    EXPECT_FALSE(Active("OneFinger")) << "its event switched it off from inside the gesture's callback";
    EXPECT_EQ(Get<HellBatteryXMR3>("OneFinger")->panGesture(), nullptr);
    Finger(0, PointerPhase::Up, At("TargetC", {0.4f, 0}));
    Frames(1);
}

TEST_F(HellPuzzles, TheMouseAndAPinnedFingerHoldTwoTargets) {
    // Ctrl + click pins a finger on A; the mouse then presses B.
    Input::TogglePin(At("TargetA"));
    Frames(1);
    EXPECT_FALSE(Active("BothTouched"));
    Input::Pointer({Input::kMouse, PointerPhase::Down, At("TargetB"), 0});
    Frames(1);
    EXPECT_TRUE(Active("BothTouched"));
    Input::Pointer({Input::kMouse, PointerPhase::Up, At("TargetB"), 0});
    Input::TogglePin(At("TargetA"));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(HellPuzzles, EachFingerPressesTheButtonItComesDownOnAndReleasesItWhenLifted) {
    auto* root = Get<HellButtonsRoot2>("Buttons");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->triggerNameList(), (std::vector<std::string>{"BtnL", "BtnR"}));
    // Left held, then right pressed later: both lamps on; lifting the left keeps the right one.
    Finger(0, PointerPhase::Down, At("BtnL"));
    Frames(1);
    EXPECT_TRUE(Active("LampL"));
    Finger(1, PointerPhase::Down, At("BtnR"));
    Frames(1);
    EXPECT_TRUE(Active("LampR"));
    Finger(0, PointerPhase::Up, At("BtnL"));
    Frames(1);
    EXPECT_FALSE(Active("LampL"));
    EXPECT_TRUE(Active("LampR"));
    Finger(1, PointerPhase::Up, At("BtnR"));
    Frames(1);
    EXPECT_FALSE(Active("LampR"));
    // The press trigger's own count (one firing) is bypassed: a second press still lights it.
    Finger(0, PointerPhase::Down, At("BtnL"));
    Frames(1);
    EXPECT_TRUE(Active("LampL"));
    // Sliding the finger onto the other button presses nothing there.
    Finger(0, PointerPhase::Move, At("BtnR"));
    Frames(1);
    EXPECT_FALSE(Active("LampR"));
    Finger(0, PointerPhase::Up, At("BtnR"));
    Frames(1);
    EXPECT_TRUE(Active("LampL")) << "lifted off BtnR: BtnL is not released by it";
    // Bound operations act by name.
    root->ExitEvent("BtnL");
    EXPECT_FALSE(Active("LampL"));
    root->EnterEvent("NoSuchButton");
    EXPECT_FALSE(Active("LampL"));
}

TEST_F(HellPuzzles, TouchRecognizersExistOnlyWhileTheirComponentsAreEnabled) {
    auto* two = Get<HellBatteryXMR3>("TwoTouch");
    EXPECT_NE(two->panGesture(), nullptr);
    const size_t n = Gestures::count();
    two->SetEnabled(false);
    EXPECT_EQ(two->panGesture(), nullptr);
    EXPECT_EQ(Gestures::count(), n - 1);
    Finger(0, PointerPhase::Down, At("TargetA"));
    Finger(1, PointerPhase::Down, At("TargetB"));
    Frames(1);
    EXPECT_FALSE(Active("BothTouched"));
    two->SetEnabled(true);
    Frames(1);  // fingers already down: the new recognizer begins with them
    EXPECT_TRUE(Active("BothTouched"));
    Finger(0, PointerPhase::Up, At("TargetA"));
    Finger(1, PointerPhase::Up, At("TargetB"));
    Frames(1);
}

TEST_F(HellPuzzles, PursuersHopBetweenSpotsUntilTheyChaseTheUnit) {
    auto* cj = Get<HellCJ>("Chase");
    ASSERT_NE(cj, nullptr);
    std::set<std::string> spots = {"Spot0", "Spot1", "Spot2"}, seen;
    auto target = [&](int i) { return Get<EventMoveToTarget>("Pursuer" + std::to_string(i))->targetObject.get(); };
    for (int hop = 0; hop < 8; ++hop) {
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(target(i), nullptr);
            EXPECT_TRUE(spots.count(target(i)->name())) << target(i)->name();
            seen.insert(target(i)->name());
        }
        Frames(60);  // 2 s: the next draw
    }
    EXPECT_GE(seen.size(), 2u) << "the spots are drawn anew every 2 s";
    cj->MoveToUnit();
    Frames(90);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(target(i), Unit()->gameObject()) << "no more hops after MoveToUnit";
}

TEST_F(HellPuzzles, ATapOnTheRightButtonNeverSpringsTheLongPressTrap) {
    auto* trap = Get<HellNoLongPress>("NoLong");
    ButtonPress* right = scripting::RightButton();
    ASSERT_NE(right, nullptr);
    // A tap of 0.1 s: the trap operations stay quiet during and after it.
    right->PressDown();
    Frames(3);
    trap->ShowPathTrap();
    trap->ButtonMoveUp();
    EXPECT_FALSE(Active("PathTrap"));
    right->Release();
    Frames(1);
    EXPECT_FLOAT_EQ(trap->pressTime(), 0);
    trap->ShowPathTrap();
    EXPECT_FALSE(Active("PathTrap"));
    EXPECT_TRUE(Logged("rightButtonPressTime : "));
    // Held past 0.2 s the trap springs and the lift moves up.
    right->PressDown();
    Frames(9);
    EXPECT_GT(trap->pressTime(), HellNoLongPress::kLongPress);
    trap->ButtonMoveUp();
    trap->ShowPathTrap();
    EXPECT_TRUE(Active("PathTrap"));
    Frames(15);
    EXPECT_NEAR(Obj("Lift")->transform()->position().y, 5, 1e-3);
    trap->ButtonMoveDown();
    Frames(15);
    EXPECT_NEAR(Obj("Lift")->transform()->position().y, 1, 1e-3);
    right->Release();
    Frames(1);
    EXPECT_FLOAT_EQ(trap->pressTime(), 0) << "the release resets the measured time";
    // The left button's timer counts only its own button.
    auto* left = Get<MoveButtonPressTime>("LeftTimer");
    EXPECT_FLOAT_EQ(left->pressTime(), 0);
    scripting::LeftButton()->PressDown();
    Frames(6);
    EXPECT_GT(left->pressTime(), 0.1f);
    EXPECT_FLOAT_EQ(trap->pressTime(), 0);
    scripting::LeftButton()->Release();
    Frames(1);
    EXPECT_FLOAT_EQ(left->pressTime(), 0);
}

TEST_F(HellPuzzles, AWrongNumberKeyKeepsTheProgress) {
    auto* code = Get<HellNumber>("Code");
    // The keys are pressed with the mouse, as a player clicks them.
    auto press = [&](int n) { Click("Key" + std::to_string(n)); };
    // The code is 3, 1, 2.
    struct Step {
        int key, index, right, wrong;
        bool done;
    } steps[] = {{1, 0, 0, 1, false}, {3, 1, 1, 1, false}, {3, 1, 1, 2, false}, {1, 2, 2, 2, false}, {2, 3, 3, 2, true}, {2, 3, 3, 3, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        press(s.key);
        EXPECT_EQ(code->curNumberIndex(), s.index);
        EXPECT_EQ(Count("RightCount"), s.right);
        EXPECT_EQ(Count("WrongCount"), s.wrong);
        EXPECT_EQ(code->isFinish, s.done);
        EXPECT_EQ(Active("CodeDone"), s.done);
    }
}

TEST_F(HellPuzzles, FloorButtonsInTheirOrderFinishAndAWrongOneRaisesThePressedOnes) {
    auto* floor = Get<HellNumber3>("Floor5");
    auto step = [&](int n) {
        PlaceUnit(18.0f + 3 * float(n), 0.6f);
        Frames(3);
    };
    auto down = [&](int n) { return Active("FB" + std::to_string(n) + "/Down"); };
    auto off = [&] {
        PlaceUnit(17, 0.6f);
        Frames(3);
    };
    // 2, 3, then 5: the count goes back to 0, 2 and 3 come up at once, 5 when the unit steps off it.
    for (int n : {2, 3}) {
        step(n);
        off();
    }
    EXPECT_EQ(floor->curIndex(), 2);
    EXPECT_TRUE(down(2) && down(3));
    step(5);
    EXPECT_EQ(floor->curIndex(), 0);
    EXPECT_FALSE(down(2));
    EXPECT_FALSE(down(3));
    EXPECT_TRUE(down(5));
    EXPECT_TRUE(Active("FB5/Round"));
    off();
    EXPECT_FALSE(down(5));
    EXPECT_TRUE(Active("FB5/Up"));
    // 2, 3, 1, 5, 4 finishes; the buttons stay down and further steps do nothing.
    for (int n : {2, 3, 1, 5, 4}) {
        step(n);
        off();
    }
    EXPECT_TRUE(floor->isFinish);
    EXPECT_TRUE(Active("FloorDone"));
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(down(n)) << n;
    step(1);
    EXPECT_EQ(floor->curIndex(), HellNumber3::kButtons);
    EXPECT_TRUE(Logged("floor button 1: Unit"));
}

// ---------------------------------------------------------------- five cards

namespace {
class FiveCards : public HellPuzzles {
protected:
    void SetUp() override {
        HellPuzzles::SetUp();
        fu = Get<Level5Fu>("Fu");
        ASSERT_NE(fu, nullptr);
    }
    std::string CD() { return Get<TextMesh>("CD/Text")->text; }
    float ScaleOf(const std::string& path) { return Obj(path)->transform()->localScale().x; }
    Vec3 PosOf(const std::string& path) { return Obj(path)->transform()->position(); }
    Level5Fu* fu = nullptr;
};
}  // namespace

TEST_F(FiveCards, TheWorkDayCountdownShowsTheCardNineSecondsOnAndLeavingEarlyFails) {
    fu->ShowCD(10);
    EXPECT_FLOAT_EQ(ScaleOf("CD"), 1) << "the display shows at once";
    EXPECT_EQ(CD(), "下班倒计时:09");
    Frames(30 * 6);
    EXPECT_EQ(CD(), "下班倒计时:03");
    fu->ExitTriggerBtn();
    EXPECT_TRUE(Active("Failed"));
    Obj("Failed")->SetActive(false);
    Frames(30 * 3);
    EXPECT_EQ(CD(), "下班倒计时:00");
    EXPECT_EQ(fu->cdTime(), 0);
    fu->ExitTriggerBtn();
    EXPECT_FALSE(Active("Failed")) << "leaving after 00 is no failure";
    // The card grows (0.5 s), flies to its slot shrinking to half (0.5 s), then fires its event.
    EXPECT_TRUE(RunUntil([&] { return ScaleOf("Cards/JingYe") > 0.999f; }, 17));
    EXPECT_NEAR(ScaleOf("CD"), 0, 1e-3);
    EXPECT_FALSE(Active("Done/JingYe"));
    EXPECT_TRUE(RunUntil([&] { return Active("Done/JingYe"); }, 17));
    EXPECT_NEAR(ScaleOf("Cards/JingYe"), Level5Fu::kSlotScale, 1e-3);
    EXPECT_NEAR(PosOf("Cards/JingYe").x, PosOf("Slots/S0").x, 1e-3);
    EXPECT_TRUE(Active("Done/JingYe"));
    // A second countdown started while one runs does not run twice as fast.
    fu->ShowCD(5);
    fu->ShowCD(5);
    Frames(31);
    EXPECT_EQ(CD(), "下班倒计时:03");
}

TEST_F(FiveCards, TwoHandsSetToTheRightPictureMeetAndWinTheCard) {
    auto* left = Get<SpriteRenderer>("HandL/Pic");
    fu->YouShanLeftPress();
    EXPECT_EQ(left->sprite, "Art/world/key");
    fu->YouShanLeftPress();
    EXPECT_EQ(left->sprite, "Art/world/super_star");
    fu->YouShanRightPree();
    EXPECT_FALSE(fu->ysResult());
    fu->YouShanRightPree();
    EXPECT_TRUE(fu->ysResult());
    EXPECT_FALSE(Obj("HandL/Pic")->activeSelf());
    EXPECT_TRUE(Obj("HandLSolved")->activeSelf());
    // Solved: a third press changes nothing.
    fu->YouShanLeftPress();
    EXPECT_EQ(fu->leftIndex(), 2);
    // The roots shrink (0.3 s), the hands meet (0.5 s), the card grows 1 s later and flies.
    Frames(10 + 16);
    EXPECT_NEAR(PosOf("HandLSolved").x, 44.8f, 1e-3);
    EXPECT_NEAR(PosOf("HandRSolved").x, 45.2f, 1e-3);
    EXPECT_TRUE(RunUntil([&] { return Active("Done/YouShan"); }, 90));
    EXPECT_NEAR(ScaleOf("Cards/YouShan"), Level5Fu::kSlotScale, 1e-3);
    EXPECT_NEAR(ScaleOf("HandLSolved"), 0, 1e-3);
}

TEST_F(FiveCards, TheGridTogglesACellAndItsNeighboursInTheSameRow) {
    struct Case {
        int press;
        std::vector<int> lit;
    } cases[] = {{4, {1, 3, 4, 5, 7}}, {0, {0, 1, 3}}, {2, {1, 2, 5}}, {3, {0, 3, 4, 6}}, {8, {5, 7, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        fu->InitHeXieState();
        fu->HeXieItemPress(c.press);
        for (int i = 0; i < Level5Fu::kCells; ++i) {
            const bool on = std::find(c.lit.begin(), c.lit.end(), i) != c.lit.end();
            EXPECT_EQ(fu->stateList()[size_t(i)], on) << i;
            EXPECT_TRUE(Same(Tint("Grid/Cell" + std::to_string(i)), on ? fu->rightColor : fu->normalColor)) << i;
            EXPECT_TRUE(Same(Get<TextMesh>("Grid/Cell" + std::to_string(i) + "/Text")->color, on ? fu->rightTextColor : fu->normalTextColor));
        }
    }
    EXPECT_TRUE(Logged("he xie item index :8"));
    // A click on a cell of the grid prefab presses it.
    fu->InitHeXieState();
    Click("Grid/Cell6");
    EXPECT_EQ(fu->stateList(), (std::vector<bool>{false, false, false, true, false, false, true, true, false}));
    fu->InitHeXieState();
    fu->HeXieItemPress(9);
    EXPECT_TRUE(Logged("not in the grid"));
    EXPECT_TRUE(std::none_of(fu->stateList().begin(), fu->stateList().end(), [](bool b) { return b; }));
}

TEST_F(FiveCards, TheSolvedGridFliesIntoTheCard) {
    // From all off, pressing the four corners and the centre lights every cell.
    for (int i : {0, 2, 6, 8, 4}) fu->HeXieItemPress(i);
    ASSERT_TRUE(fu->heXieResult());
    fu->HeXieItemPress(1);
    EXPECT_TRUE(fu->stateList()[1]) << "solved: presses only click";
    Frames(15);
    EXPECT_NEAR(PosOf("Grid/Cell0").x, PosOf("Cards/HeXie").x, 1e-3);
    EXPECT_LT(ScaleOf("Grid/Cell0"), 0.1f);
    EXPECT_LT(ScaleOf("Cards/HeXie"), 0.01f) << "the card grows only after 0.5 s";
    EXPECT_TRUE(RunUntil([&] { return ScaleOf("Cards/HeXie") > 0.999f; }, 18));
    EXPECT_FALSE(Active("Done/HeXie"));
    EXPECT_TRUE(RunUntil([&] { return Active("Done/HeXie"); }, 17));
    EXPECT_NEAR(PosOf("Cards/HeXie").y, PosOf("Slots/S4").y, 1e-3);
}

TEST_F(FiveCards, CardsWonByTheLevelsOwnWiringFlyToo) {
    fu->MoveFuQiang();
    Frames(16);
    EXPECT_TRUE(Active("Done/FuQiang"));
    EXPECT_NEAR(ScaleOf("Cards/FuQiang"), Level5Fu::kSlotScale, 1e-3) << "no grow step";
    fu->ShowAiGuo();
    Frames(16);
    EXPECT_FALSE(Active("Done/AiGuo"));
    Frames(16);
    EXPECT_TRUE(Active("Done/AiGuo"));
    EXPECT_NEAR(PosOf("Cards/AiGuo").x, PosOf("Slots/S3").x, 1e-3);
}

TEST_F(HellPuzzles, TheCtrlClickSignShowsOnlyWithoutATouchScreen) {
    auto* two = Get<HellBatteryXMR3>("TwoTouch");
    ASSERT_FALSE(Services::Get().touchScreen);
    EXPECT_TRUE(Active("PinHint")) << "no touch screen: the sign tells how to pin a finger";
    two->SetEnabled(false);
    EXPECT_FALSE(Active("PinHint"));
    Services::Get().touchScreen = true;
    two->SetEnabled(true);
    EXPECT_FALSE(Active("PinHint"));
    EXPECT_FALSE(Get<TextMesh>("PinHint/Text")->text.empty());
}

TEST_F(HellPuzzles, TwoFingersOfAReplayWinTheTwoTargetPuzzle) {
    // Finger 0 on A, then finger 1 on B 0.2 s later, as a replay's touch lines give them.
    const Vec2 a = At("TargetA"), b = At("TargetB");
    auto line = [](double t, const char* ph, int f, Vec2 p) {
        return std::to_string(t) + " touch " + ph + " " + std::to_string(f) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    };
    const std::string text = line(0.1, "down", 0, a) + line(0.3, "down", 1, b) + line(0.5, "up", 1, b) + line(0.6, "up", 0, a);
    std::vector<ReplayEvent> events;
    std::vector<std::string> errors;
    ASSERT_TRUE(Replay::Parse(text, "two.replay", {}, events, errors));
    ReplayPlayer player(events);
    const double t0 = w.time();
    for (int i = 0; i < 30 && !player.done(); ++i) {
        player.Apply(w.time() - t0, {});
        Frames(1);
        if (w.time() - t0 < 0.3 - 1e-6) EXPECT_FALSE(Active("BothTouched"));
    }
    EXPECT_TRUE(Active("BothTouched"));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(HellPuzzleAssets, AWiringMistakeIsRefusedAtLoadNamingTheField) {
    World w;
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({"type":"HellBatteryXMR2"})", "field 'rotateLine'"},
        {R"({"type":"HellBatteryXMR3","target1Name":"A"})", "field 'target2Name': is empty"},
        {R"({"type":"HellButtonsRoot2"})", "field 'enterList': is empty"},
        {R"({"type":"HellCJ"})", "field 'posArray': is empty"},
        {R"({"type":"HellNoLongPress"})", "field 'pathTrap'"},
        {R"({"type":"HellNumberButton","number":2})", "field 'hellNumber'"},
        {R"({"type":"HellNumber3"})", "field 'boxs': is empty"},
        {R"({"type":"HellNumber3Box","number":1})", "field 'colorRound'"},
        {R"({"type":"Level5Fu","jingYeFu":"."})", "field 'jingYeMoveTo'"},
        {R"({"type":"Level5Fu","heXieTsf":".","heXieMoveTo":"."})", "field 'imageList'"},
        {R"({"type":"Level5Fu","youShanTsf":".","youShanMoveTo":".","spriteList":["a","b"]})", "field 'spriteList'"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = RefusedLevel(c.component);
        ASSERT_FALSE(errors.empty()) << c.component;
        EXPECT_NE(errors.front().find(c.field), std::string::npos) << c.component << ": " << errors.front();
    }
    // The prefabs carry their own looks: a floor button needs only its puzzle, a key only its code.
    Resources::SetRoot(TARVO_SOURCE_ASSETS);
    for (auto [prefab, field] : {std::pair{"FloorButton", "field 'hn3'"}, std::pair{"NumberKey", "field 'hellNumber'"}}) {
        const std::vector<std::string> errors = RefusedLevel("", std::string(R"({"prefab":"Prefabs/Props/)") + prefab + R"(","name":"P"})");
        ASSERT_EQ(errors.size(), 1u) << prefab;
        EXPECT_NE(errors.front().find(field), std::string::npos) << errors.front();
    }
}
