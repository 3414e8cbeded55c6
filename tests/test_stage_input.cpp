// Pointer hooks on stage colliders through the frame loop, the UI's claim on pointers, the default
// screen<->world conversion, and game-controller controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/GameController.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/input/StagePointer.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Services.h"

using namespace eng;

namespace {

// Feeds made-up pointer and pad events into Input, advances a World one frame at a time and
// compares the hooks its components received, in order, with an expected list. The hooks of all
// boxes in a test land in one log held by the fixture, so the order across objects shows too.
// Input, StageView and the physics settings are shared by the whole process, which is why the
// fixture resets them on both sides of a test. Events are fed before Frame() and the log is taken
// after it. The pad test needs no World and reads Input straight after each change.
struct PointerLog : Component {
    // Not owned: points at the fixture's log. It must be set before the first hook arrives, which
    // Target does right after adding the component.
    std::vector<std::string>* log = nullptr;
    // Put in front of the hook's name, so "T" logs "TDown". Tests with a single box leave it
    // empty.
    std::string tag;
    void Add(const char* what) { log->push_back(tag + what); }
    void OnMouseDown() override { Add("Down"); }
    void OnMouseUp() override { Add("Up"); }
    void OnMouseUpAsButton() override { Add("UpAsButton"); }
    void OnMouseEnter() override { Add("Enter"); }
    void OnMouseExit() override { Add("Exit"); }
    void OnMouseDrag() override { Add("Drag"); }
};

using Log = std::vector<std::string>;

// Turns the picked object into its name so that a miss, which PickAt reports as null, can be
// compared like a hit. The point is in screen pixels.
std::string StagePointerTestPick(float x, float y) {
    GameObject* g = StagePointerInput::PickAt({x, y});
    return g ? g->name() : "";
}

class StageInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        StageView::Get().Reset();
        Physics2D::ResetSettings();
        // Every pixel position in these tests rests on this size: the centre is (960, 540), and at
        // 108 pixels per unit the view is 10 units high.
        Services::Get().screenWidth = 1920;
        Services::Get().screenHeight = 1080;
        w = std::make_unique<World>();
    }
    void TearDown() override {
        // The world goes first. The log is declared after it and would otherwise be destroyed
        // before the components that point at it.
        w.reset();
        Input::Reset();
        StageView::Get().Reset();
        Physics2D::ResetSettings();
    }
    // A 2x2 box at a world position; 108 pixels per unit on the default camera.
    GameObject* Target(const std::string& name, Vec3 pos, bool trigger = false, std::string tag = "") {
        GameObject* go = w->CreateObject(name);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider2D>();
        // At the origin this covers pixels 852 to 1068 across and 432 to 648 down.
        box->SetSize({2, 2});
        box->SetIsTrigger(trigger);
        auto* rec = go->AddComponent<PointerLog>();
        rec->log = &log;
        rec->tag = std::move(tag);
        return go;
    }
    void Frame() {
        w->Frame();
        // Comes after the world's frame because it ends one-frame states such as GetButtonDown,
        // which the frame must still see.
        Input::EndFrame();
    }
    // Empties the log as it hands it over, so each expectation covers just the hooks since the
    // previous call.
    Log Take() {
        Log l;
        l.swap(log);
        return l;
    }
    // Screen y grows downwards, the opposite of world y.
    static void Mouse(PointerPhase ph, float x, float y) { Input::Pointer({Input::kMouse, ph, {x, y}, 0}); }
    static void Finger(int id, PointerPhase ph, float x, float y) { Input::Pointer({id, ph, {x, y}}); }
    std::unique_ptr<World> w;
    Log log;
};

TEST_F(StageInputTest, MousePressDragAndReleaseElsewhere) {
    Target("Box", {0, 0, 0});
    struct Step {
        const char* what;
        std::vector<std::pair<PointerPhase, Vec2>> events;
        Log expect;
    };
    // The steps build on each other and cannot be reordered. Drag comes once per frame while the
    // button is held, even with no event and even off the box. The release goes to the pressed
    // box, but UpAsButton is added only when the pointer is still over it, as at (961, 541). A
    // press and release within one frame gives no Drag.
    const Step steps[] = {
        {"hover", {{PointerPhase::Move, {960, 540}}}, {"Enter"}},
        {"press", {{PointerPhase::Down, {960, 540}}}, {"Down"}},
        {"held", {}, {"Drag"}},
        {"held, moving", {{PointerPhase::Move, {1000, 560}}}, {"Drag"}},
        {"leaves while held", {{PointerPhase::Move, {100, 100}}}, {"Exit", "Drag"}},
        {"released elsewhere", {{PointerPhase::Up, {100, 100}}}, {"Up"}},
        {"idle", {}, {}},
        {"tap within one frame", {{PointerPhase::Move, {960, 540}}, {PointerPhase::Down, {960, 540}}, {PointerPhase::Up, {961, 541}}},
         {"Enter", "Down", "UpAsButton", "Up"}},
        {"moves off", {{PointerPhase::Move, {1500, 540}}}, {"Exit"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (auto& [ph, p] : s.events) Mouse(ph, p.x, p.y);
        Frame();
        EXPECT_EQ(Take(), s.expect);
    }
}

TEST_F(StageInputTest, FirstFingerIsThePrimaryPointer) {
    Target("Box", {0, 0, 0});
    Finger(0, PointerPhase::Down, 960, 540);
    Frame();
    // No Move came before this press, so Down is logged ahead of Enter; the mouse, which hovered
    // first, gets them the other way round.
    EXPECT_EQ(Take(), (Log{"Down", "Enter"}));
    Finger(1, PointerPhase::Down, 960, 540);  // a second finger presses nothing
    Frame();
    EXPECT_EQ(Take(), (Log{"Drag"}));
    // The second finger lifts first, and its release must add nothing to the hooks of finger 0.
    Finger(1, PointerPhase::Up, 960, 540);
    Finger(0, PointerPhase::Up, 970, 545);
    Frame();
    EXPECT_EQ(Take(), (Log{"UpAsButton", "Up", "Exit"}));  // a finger's hover ends with it
    Frame();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(StageInputTest, UIOnTopBlocksPressAndHover) {
    Target("Box", {0, 0, 0});
    // Claims pointers by id: finger 0 and the mouse belong to the UI, finger 2 does not. Resetting
    // StageView in TearDown removes it again.
    StageView::Get().pointerOverUI = [](int id) { return id == 0 || id == Input::kMouse; };
    Finger(0, PointerPhase::Down, 960, 540);
    Frame();
    Finger(0, PointerPhase::Move, 965, 540);
    Frame();
    Finger(0, PointerPhase::Up, 965, 540);
    Mouse(PointerPhase::Move, 960, 540);
    Frame();
    EXPECT_EQ(Take(), Log{});
    // A finger the UI does not claim presses the box.
    Mouse(PointerPhase::Move, 10, 10);
    // The mouse was moved to the corner first, so the hover expected here can come from this
    // finger alone.
    Finger(2, PointerPhase::Down, 960, 540);
    Frame();
    EXPECT_EQ(Take(), (Log{"Down", "Enter"}));
}

TEST_F(StageInputTest, TriggersOnlyWithQueriesHitTriggersAndNeverOnTheIgnoreLayer) {
    Target("Trigger", {0, 0, 0}, true, "T");
    GameObject* ignored = Target("Ignored", {4, 0, 0}, false, "I");
    ignored->SetLayer(Layers::IgnoreRaycast);
    struct Case {
        bool on;
        Log expect;
    };
    // Both cases touch both boxes. With the setting off neither answers; with it on just the
    // trigger does, since the layer still hides the other box.
    for (const Case& c : {Case{false, {}}, Case{true, {"TDown", "TEnter", "TUpAsButton", "TUp", "TExit"}}}) {
        Physics2D::SetQueriesHitTriggers(c.on);
        // The second position is x 1392, the centre of the box at world x 4. The boxes span -1 to
        // 1 and 3 to 5, so each touch meets one of them.
        for (float x : {960.0f, 960.0f + 4 * 108}) {
            Finger(0, PointerPhase::Down, x, 540);
            Frame();
            Finger(0, PointerPhase::Up, x, 540);
            Frame();
        }
        EXPECT_EQ(Take(), c.expect);
    }
}

TEST_F(StageInputTest, NearestColliderWinsThenTheLatest) {
    Target("Back", {0, 0, 1}, false, "B");
    Target("Front", {0.5f, 0, -1}, false, "F");
    Target("Late", {-0.5f, 0, -1}, false, "L");
    // World x 0 lies inside all three boxes. The camera is at z -10, so z -1 is nearer than z 1;
    // Front and Late tie, and the one made later wins.
    EXPECT_EQ(StagePointerTestPick(960, 540), "Late");
    // 1.2 units to the right, just Front is left: it ends at 1.5, Back at 1 and Late at 0.5.
    EXPECT_EQ(StagePointerTestPick(960 + 108 * 1.2f, 540), "Front");
    // Also 1.2 units down, past the lower edge at y -1 that all three share.
    EXPECT_EQ(StagePointerTestPick(960 + 108 * 1.2f, 540 + 108 * 1.2f), "");
}

TEST_F(StageInputTest, HookMayDestroyThePressedObject) {
    // A Ref reads as false once its object is destroyed, which the last check relies on; a raw
    // pointer could not tell.
    Ref<GameObject> box = Target("Box", {0, 0, 0});
    struct Killer : Component {
        void OnMouseDown() override { W().DestroyImmediate(gameObject()); }
    };
    // Added after PointerLog, whose Down is expected in the log even though this hook destroys the
    // object. No Enter, Up or Exit may follow.
    box->AddComponent<Killer>();
    Finger(0, PointerPhase::Down, 960, 540);
    Frame();
    Finger(0, PointerPhase::Up, 960, 540);
    Frame();
    EXPECT_EQ(Take(), (Log{"Down"}));
    EXPECT_FALSE(box);
}

TEST_F(StageInputTest, DefaultCameraAndInstalledConversion) {
    struct Case {
        Vec3 screen, world;
    };
    // Screen z is the distance from the camera at z -10, so 10 lands on z 0. In the second case
    // 108 pixels right is x 1 and 216 pixels up is y 2.
    const Case cases[] = {
        {{960, 540, 10}, {0, 0, 0}},
        {{960 + 108, 540 - 216, 10}, {1, 2, 0}},
        {{0, 1080, 0}, {-960.0f / 108, -5, -10}},
    };
    for (const Case& c : cases) {
        Vec3 p = ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(p.x, c.world.x, 1e-4f);
        EXPECT_NEAR(p.y, c.world.y, 1e-4f);
        EXPECT_NEAR(p.z, c.world.z, 1e-4f);
        Vec3 s = WorldToScreenPoint(c.world);
        // Pixels get a wider tolerance: near 1080 neighbouring floats are already about 1e-4
        // apart.
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    // A camera moved to (10, 0): the pointer at the centre of the screen presses what is there.
    StageView::Get().screenToWorld = [](Vec3 s) { return DefaultScreenToWorld(s) + Vec3(10, 0, 0); };
    // Under the default conversion this box would start at pixel 1932, beyond the right edge, so a
    // hit at the centre proves the installed conversion is used.
    Target("Far", {10, 0, 0});
    Finger(0, PointerPhase::Down, 960, 540);
    Frame();
    EXPECT_EQ(Take(), (Log{"Down", "Enter"}));
}

TEST(GameControllerInput, ButtonsAndAxesMapToControls) {
    Input::Reset();
    using G = GameController;
    EXPECT_EQ(G::connectedCount(), 0);
    G::SetButton(3, PadButton::South, true);  // unknown controller: ignored
    EXPECT_FALSE(Input::GetButton("Jump"));
    G::Connect(3);
    G::Connect(9);
    EXPECT_EQ(G::connectedCount(), 2);
    // Controller 3 is connected and idle; a press on any connected controller is enough.
    G::SetButton(9, PadButton::South, true);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButton("Pause"));
    // Control names are case-sensitive.
    EXPECT_FALSE(Input::GetButton("jump"));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    G::SetButton(9, PadButton::South, false);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    // Start stays held through the axis cases, so that Disconnect has a button to release at the
    // end.
    G::SetButton(3, PadButton::Start, true);
    EXPECT_TRUE(Input::GetButtonDown("Pause"));
    Input::EndFrame();

    struct AxisCase {
        float stickX, stickY;
        bool left, right;
        float horizontal, vertical;
    };
    // A stick at 0.625 reads as 0.5, which fits a dead zone of 0.25 with the rest stretched to the
    // full range: (0.625 - 0.25) / 0.75. Left and right on the d-pad together cancel out.
    const AxisCase cases[] = {
        {0.2f, -0.2f, false, false, 0, 0},         // inside the dead zone
        {1.0f, -1.0f, false, false, 1, 1},         // stick y is down-positive; vertical is up-positive
        {-0.625f, 0.625f, false, false, -0.5f, -0.5f},
        {0.9f, 0, true, false, -1, 0},             // the d-pad wins
        {0, 0, true, true, 0, 0},
    };
    for (const AxisCase& c : cases) {
        G::SetAxis(3, PadAxis::LeftX, c.stickX);
        G::SetAxis(3, PadAxis::LeftY, c.stickY);
        G::SetButton(3, PadButton::DPadLeft, c.left);
        G::SetButton(3, PadButton::DPadRight, c.right);
        EXPECT_NEAR(Input::GetAxisHorizontal(), c.horizontal, 1e-6f) << c.stickX;
        EXPECT_NEAR(Input::GetAxisVertical(), c.vertical, 1e-6f) << c.stickY;
    }
    // The negative end of the raw range is one step longer than the positive end, so the result
    // has to come out as exactly -1 and not slightly beyond.
    G::SetAxisRaw(3, PadAxis::LeftX, -32768);
    // The last case left both d-pad buttons pressed, and they would override the stick.
    G::SetButton(3, PadButton::DPadLeft, false);
    G::SetButton(3, PadButton::DPadRight, false);
    EXPECT_EQ(Input::GetAxisHorizontal(), -1.0f);
    // Unplugging releases what it held.
    G::Disconnect(3);
    EXPECT_TRUE(Input::GetButtonUp("Pause"));
    EXPECT_FALSE(Input::GetButton("Pause"));
    EXPECT_EQ(Input::GetAxisHorizontal(), 0.0f);
    // Controller 9 is still connected here; the reset has to drop it too.
    Input::Reset();
    EXPECT_EQ(G::connectedCount(), 0);
}

}  // namespace
