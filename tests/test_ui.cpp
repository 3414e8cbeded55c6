// UI toolkit: canvas scaler rules, rect layout, grid layout, scrolling, per-pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Drives the UI toolkit through a real world and canvas: helpers build rects and buttons, pointer
// events are queued, and Step runs a frame that applies layout, scrolling and clicks. Services and
// Input are shared between tests, so SetUp resets both and fixes a 1000 by 500 screen. With one
// canvas unit per pixel, expected positions can be worked out by hand; the canvas centre is at
// (500, 250), and screen y grows downwards while canvas y grows upwards. Rules such as scaler
// matching and background fitting are checked as plain functions, without a frame.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the screen size is set, since the layout numbers in these tests
        // depend on 1000 by 500.
        Services::Get().Reset(true);
        Services::Get().screenWidth = 1000;
        Services::Get().screenHeight = 500;
        Input::Reset();
        canvas = W().CreateObject("UIRootCanvas");
        canvas->AddComponent<Canvas>();
        auto* sc = canvas->AddComponent<CanvasScaler>();
        sc->uiScaleMode = ScaleMode::ConstantPixelSize;  // one canvas unit per pixel
    }
    // Makes a child of the parent with the given anchors. The position is set last, once the
    // anchors, pivot and size it relates to are in place. With equal anchors, size is the rect's
    // own size; with stretched anchors, it is added to the parent's.
    RectTransform* Rect(const std::string& name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        GameObject* g = W().CreateObject(name, parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // Anchors and pivot sit at the centre, so pos is a canvas point that Screen() can turn into a
    // pixel for the pointer. The Image carries the button's tint and gives the raycast a graphic
    // to hit.
    Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size = {100, 100}) {
        RectTransform* rt = Rect(name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<Button>();
    }
    // Screen pixel of a canvas point (canvas centre at the screen centre, y up).
    static Vec2 Screen(Vec2 canvasPoint) { return {500 + canvasPoint.x, 250 - canvasPoint.y}; }
    // Takes screen pixels, not canvas points. Several phases of one pointer may be queued before a
    // single Step, and they are handled in the order given.
    void Pointer(int id, PointerPhase ph, Vec2 screen) { Input::Pointer({id, ph, screen, 0}); }
    // Input is closed after the frame, so that the frame still sees the queued events and the next
    // one starts without them.
    void Step() {
        w.Frame();
        Input::EndFrame();
    }
    World w;
    GameObject* canvas = nullptr;
};

// The rule compares the long side with the short one against 1.778. In portrait a longer screen
// matches width (0) and others match height (1); in landscape it is the other way round. A square
// screen keeps the current value, which is why one row passes 0.3 instead of 0.5.
TEST(CanvasScalerRule, MatchesWidthOrHeightByTheSixteenByNineRule) {
    struct Case {
        int w, h;
        float current, want;
    } cases[] = {
        {1080, 2400, 0.5f, 0},  // long portrait phone: width
        {1536, 2048, 0.5f, 1},  // portrait tablet: height
        {1080, 1920, 0.5f, 1},  // 16:9 portrait is 1.7777…, below 1.778: height
        {2400, 1080, 0.5f, 1},  // wide landscape phone: height
        {1920, 1080, 0.5f, 0},  // 16:9 landscape, below 1.778: width
        {1600, 1200, 0.5f, 0},  // 4:3 landscape: width
        {1000, 1000, 0.3f, 0.3f},  // square: unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(CanvasScaler::MatchForScreen(c.w, c.h, c.current), c.want) << c.w << "x" << c.h;
    CanvasScaler s;
    s.referenceResolution = {1920, 1080};
    s.matchWidthOrHeight = 0;
    // Width alone counts: 960 / 1920 = 0.5. The next check uses height alone: 1080 / 1080 = 1.
    EXPECT_NEAR(s.ScaleFor(960, 1080), 0.5f, 1e-5f);
    s.matchWidthOrHeight = 1;
    EXPECT_NEAR(s.ScaleFor(960, 1080), 1.0f, 1e-5f);
    s.matchWidthOrHeight = 0.5f;
    // The two scales 0.5 and 1 are blended by their logarithms, giving about 0.707; a plain
    // average would give 0.75.
    EXPECT_NEAR(s.ScaleFor(960, 1080), std::sqrt(0.5f), 1e-5f);  // logarithmic blend
}

TEST(BackgroundFitterRule, CoversTheCanvas) {
    struct Case {
        Vec2 picture, canvas, size;
        bool top;
    } cases[] = {
        {{2000, 1000}, {1920, 1080}, {2160, 1080}, false},
        {{1000, 1000}, {1920, 1080}, {1920, 1920}, true},
        {{1000, 2000}, {1080, 1920}, {1080, 2160}, false},
        {{1000, 1000}, {800, 800}, {800, 800}, false},
    };
    // The picture is enlarged by the larger of the two side ratios, so no edge of the canvas stays
    // bare. For 2000 by 1000 on 1920 by 1080 the ratios are 0.96 and 1.08, which gives 2160 by
    // 1080. The third picture is also taller than its canvas yet stays centred, so extra height
    // alone does not anchor it to the top.
    for (const Case& c : cases) {
        BackgroundFit f = FitBackground(c.picture, c.canvas);
        EXPECT_NEAR(f.size.x, c.size.x, 0.01f);
        EXPECT_NEAR(f.size.y, c.size.y, 0.01f);
        EXPECT_EQ(f.topAnchored, c.top);
        EXPECT_EQ(f.pivot.y, c.top ? 1.0f : 0.5f);
    }
}

TEST_F(UITest, AnchorsPivotAndPositionPlaceRects) {
    // On screen this parent covers x from 300 to 700 and y from 150 to 350, and the expected
    // values below are measured from that.
    RectTransform* parent = Rect("P", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    struct Case {
        Vec2 aMin, aMax, pivot, pos, size;
        float left, top, right, bottom;  // expected screen rect
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 450, 225, 550, 275},
        {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 50}, 310, 170, 360, 220},      // top-left corner
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 40}, 620, 310, 700, 350},         // bottom-right corner
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 300, 150, 700, 350},     // stretch
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, 320, 160, 680, 340}, // stretch with inset
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 30}, {0, 60}, 300, 220, 700, 280}, // horizontal stretch, top pivot
    };
    // In the second case the anchor is the parent's top-left corner (300, 150). The offset (10,
    // -20) goes right and down, as canvas y points up, so the rect starts at (310, 170). In the
    // inset case the size is the parent's plus the delta: 400 - 40 = 360 wide, from 320 to 680.
    for (const Case& c : cases) {
        RectTransform* r = Rect("C", parent->gameObject(), c.aMin, c.aMax, c.pivot, c.pos, c.size);
        Vec2 k[4];
        r->GetScreenCorners(k);  // bottom-left, top-left, top-right, bottom-right
        // Two opposite corners fix the rectangle, so the other two need no check.
        EXPECT_NEAR(k[1].x, c.left, 0.01f);
        EXPECT_NEAR(k[1].y, c.top, 0.01f);
        EXPECT_NEAR(k[3].x, c.right, 0.01f);
        EXPECT_NEAR(k[3].y, c.bottom, 0.01f);
        EXPECT_NEAR(r->width(), c.right - c.left, 0.01f);
        EXPECT_NEAR(r->height(), c.bottom - c.top, 0.01f);
        W().DestroyImmediate(r->gameObject());
    }
    // Scale applies around the pivot; the anchored position is the local position.
    RectTransform* s = Rect("S", parent->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100});
    // The pivot is the bottom-left corner at (500, 250). Half of 100 is 50, so that corner stays
    // put and the top edge comes down to y = 200.
    s->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Vec2 k[4];
    s->GetScreenCorners(k);
    EXPECT_NEAR(k[1].x, 500, 0.01f);
    EXPECT_NEAR(k[1].y, 200, 0.01f);
    s->transform()->SetLocalPosition({10, 20, 0});
    EXPECT_EQ(s->anchoredPosition(), (Vec2{10, 20}));
    // After the move the scaled rect covers x from 510 to 560 and y from 180 to 230. This point is
    // just inside its bottom-left corner and the next one just outside.
    EXPECT_TRUE(s->ContainsScreenPoint({515, 225}));
    EXPECT_FALSE(s->ContainsScreenPoint({505, 235}));
    // A scaled canvas: 1920×1080 reference, matching height on a 1000×500 screen.
    auto* sc = canvas->GetComponent<CanvasScaler>();
    sc->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    sc->referenceResolution = {1920, 1080};
    sc->matchWidthOrHeight = 1;
    // Matching height makes the canvas 1080 units tall on a screen of 500 pixels, whatever its
    // width.
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->size().y, 1080, 0.01f);
    // The rect's width stays in canvas units, so it has to be multiplied by the scale factor, 500
    // / 1080, to give about 185 pixels.
    EXPECT_NEAR(parent->width() * canvas->GetComponent<Canvas>()->scaleFactor(), 400 * 500.0f / 1080, 0.01f);
}

TEST_F(UITest, GridLayoutPlacesChildrenRowByRow) {
    RectTransform* grid = Rect("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    g->paddingLeft = 20;
    g->paddingTop = 30;
    std::vector<RectTransform*> cells;
    // The cells start 1 by 1 with anchors at zero, so the sizes and places checked later can only
    // come from the layout.
    for (int i = 0; i < 5; ++i) cells.push_back(Rect("Cell" + std::to_string(i), grid->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1}));
    W().CreateObject("Inactive", grid->transform())->AddComponent<RectTransform>()->gameObject()->SetActive(false);
    // The layout is applied during a frame, so the cells have to be read after this step.
    Step();
    // Grid top-left is at screen (300, 50); cell i: column i % 3, row i / 3.
    for (int i = 0; i < 5; ++i) {
        Vec2 k[4];
        cells[size_t(i)]->GetScreenCorners(k);
        // The pitch is cell plus spacing, 110 across and 55 down. Cell 4 is in column 1 of row 1,
        // so it starts at 300 + 20 + 110 = 430 and 50 + 30 + 55 = 135.
        float left = 300 + 20 + (i % 3) * 110.0f, top = 50 + 30 + (i / 3) * 55.0f;
        EXPECT_NEAR(k[1].x, left, 0.01f) << i;
        EXPECT_NEAR(k[1].y, top, 0.01f) << i;
        EXPECT_NEAR(cells[size_t(i)]->width(), 100, 0.01f);
        EXPECT_NEAR(cells[size_t(i)]->height(), 50, 0.01f);
    }
    // Five cells in three columns need two rows: 30 of padding, two cells of 50 and one gap of 5
    // make 135. No gap follows the last row.
    EXPECT_NEAR(g->PreferredHeight(5, 400), 30 + 50 * 2 + 5, 0.01f);
    int cols, rows;
    g->constraint = GridConstraint::Flexible;
    g->GridSize(7, 400, cols, rows);  // (400 - 20 + 10) / 110 → 3 columns
    EXPECT_EQ(cols, 3);
    // A partly filled row counts as a whole one: 7 cells in 3 columns take 3 rows.
    EXPECT_EQ(rows, 3);
}

TEST_F(UITest, ScrollRectDragsAndClamps) {
    RectTransform* view = Rect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    view->gameObject()->AddComponent<Image>();
    // The content hangs from the view's top edge, so its anchored y is the distance scrolled. It
    // runs from 0 at the top to 900 - 300 = 600 at the end.
    RectTransform* content = Rect("Content", view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900});
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    sr->content = content;
    // Without inertia the content stops where the drag leaves it, which the exact positions below
    // need.
    sr->inertia = false;
    Step();
    // The normalized position runs from the bottom: 1 is the top of the content and 0 its end.
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);
    // Drag up by 200 px: the content moves up 200 units.
    Pointer(0, PointerPhase::Down, {500, 300});
    Step();
    Pointer(0, PointerPhase::Move, {500, 200});
    // Two moves fall into one frame. The content has to follow the whole way from 300 to 100, not
    // just the last part.
    Pointer(0, PointerPhase::Move, {500, 100});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 200, 0.01f);
    // Further than the content allows: clamped at 900 - 300.
    Pointer(0, PointerPhase::Move, {500, -900});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.01f);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4f);
    Pointer(0, PointerPhase::Up, {500, -900});
    Step();
    // Set from code and clamped back at the top.
    sr->SetVerticalNormalizedPosition(0.5f);
    // Half of the 600 units of travel, and set at once without a frame in between.
    EXPECT_NEAR(content->anchoredPosition().y, 300, 0.01f);
    content->SetAnchoredPosition({0, -50});
    // A position written directly to the content is not limited until the scroll view updates, so
    // the clamp shows only after a step.
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
    // Horizontal movement is ignored by a vertical scroll view.
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.01f);
    // Content smaller than the view stays at its pivot's side.
    content->sizeDelta = {0, 100};
    // At 100 units the content is shorter than the view's 300, so there is no travel and an offset
    // of 120 goes back to 0.
    content->SetAnchoredPosition({0, 120});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

// The mouse wheel scrolls the view under the mouse, a notch at a time, within the content; the bar's
// handle spans the part in view and the bar hides while everything fits.
TEST_F(UITest, TheWheelScrollsTheViewUnderTheMouseAndTheBarShowsWhereItIs) {
    RectTransform* view = Rect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    view->gameObject()->AddComponent<Image>();
    RectTransform* content = Rect("Content", view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900});
    RectTransform* bar = Rect("Bar", view->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {10, 0});
    // The scroll view rewrites this handle's vertical anchors, so the full stretch given here is
    // only a starting state.
    RectTransform* handle = Rect("Handle", bar->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    sr->content = content;
    sr->verticalHandle = handle;
    // Units of travel for one notch of the wheel.
    sr->scrollSensitivity = 100;
    // The rows build on each other, each starting where the one before left the content. After
    // 100, a turn of -2.5 adds 250 to reach 350. The next misses the view and changes nothing, and
    // -9 would go to 1250 but stops at 600.
    const struct {
        Vec2 mouse;
        float notches;
        float y;  // content position after the turn
    } turns[] = {
        {{500, 250}, -1, 100},   // down a notch over the view
        {{500, 250}, -2.5f, 350},
        {{50, 250}, -1, 350},    // beside the view: nothing
        {{500, 250}, -9, 600},   // at most to the end
        {{500, 250}, 2, 400},    // back up
        {{500, 250}, 20, 0},     // at most to the top
    };
    for (auto& t : turns) {
        // The mouse has to be placed before the wheel turns, as its position decides which view
        // scrolls.
        Pointer(Input::kMouse, PointerPhase::Move, t.mouse);
        Input::Wheel(t.notches);
        Step();
        EXPECT_NEAR(content->anchoredPosition().y, t.y, 0.01f) << t.notches;
        // A third of the content is in view: the handle is a third of the bar, at the same place.
        float top = 1 - t.y / 900;
        // With the content at 350, the handle's top anchor is 1 - 350 / 900, about 0.61, and its
        // bottom one a third lower, about 0.28.
        EXPECT_NEAR(handle->anchorMax.y, top, 1e-4f) << t.notches;
        EXPECT_NEAR(handle->anchorMax.y - handle->anchorMin.y, 300.0f / 900, 1e-4f) << t.notches;
        EXPECT_TRUE(bar->gameObject()->activeSelf());
    }
    // Now 200 units against a view of 300, so there is nothing to scroll. Growing the content to
    // 600 afterwards must bring the bar back by itself.
    content->sizeDelta = {0, 200};
    Step();
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "all of it fits";
    content->sizeDelta = {0, 600};
    Step();
    EXPECT_TRUE(bar->gameObject()->activeSelf());
}

TEST_F(UITest, AHorizontalScrollRectPlacesItsContentByNormalizedPosition) {
    RectTransform* view = Rect("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    // Anchored and pivoted at the view's left edge, so x is 0 at the start and turns negative as
    // the strip scrolls.
    RectTransform* content = Rect("Strip", view->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1000, 0});
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    sr->content = content;
    sr->horizontal = true;
    sr->vertical = false;
    Step();
    EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0, 1e-4f);  // the strip's left edge at the view's
    sr->SetHorizontalNormalizedPosition(0.5f);
    // The travel is 1000 - 400 = 600, and half of it moves the strip 300 to the left.
    EXPECT_NEAR(content->anchoredPosition().x, -300, 0.01f);
    EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    sr->SetHorizontalNormalizedPosition(3);  // clamped to the right end
    EXPECT_NEAR(content->anchoredPosition().x, -600, 0.01f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

struct Recorder : public Component, IPointerDownHandler, IPointerUpHandler, IPointerExitHandler, IPointerEnterHandler, IPointerClickHandler {
    // Points to a vector owned by the test. It must be set before the first pointer event reaches
    // the object, because Note() writes through it without a check.
    std::vector<std::string>* log = nullptr;
    // Builds entries such as "Pad:down:3" from the object's name, the event and the pointer id, so
    // a single comparison checks both order and source.
    void Note(const char* what, const PointerEventData& e) { log->push_back(name() + ":" + what + ":" + std::to_string(e.pointerId)); }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
};

TEST_F(UITest, TwoFingersHoldTwoButtonsAtOnce) {
    Button* left = MakeButton("Left", {-200, 0});
    Button* jump = MakeButton("Jump", {200, 0});
    int leftClicks = 0, jumpClicks = 0;
    left->onClick.AddListener(Delegate<void()>::From(&leftClicks, &leftClicks, [&] { ++leftClicks; }));
    jump->onClick.AddListener(Delegate<void()>::From(&jumpClicks, &jumpClicks, [&] { ++jumpClicks; }));
    Step();
    Pointer(0, PointerPhase::Down, Screen({-200, 0}));
    // A little off the centre of the button, which covers x from 150 to 250 and y from -50 to 50.
    Pointer(1, PointerPhase::Down, Screen({210, 10}));
    Step();
    EXPECT_TRUE(left->isPressed());
    EXPECT_TRUE(jump->isPressed());
    EXPECT_TRUE(PointerOverUI(0));
    EXPECT_TRUE(PointerOverUI(1));
    // The pressed tint shows on each button's image.
    EXPECT_TRUE(left->gameObject()->GetComponent<Image>()->tint.Approximately(left->pressedColor));
    Pointer(0, PointerPhase::Up, Screen({-200, 0}));
    Step();
    EXPECT_FALSE(left->isPressed());
    // Lifting one finger must leave the other finger's press alone, so pressed state is kept per
    // pointer.
    EXPECT_TRUE(jump->isPressed());
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(jumpClicks, 0);
    // A lifted finger is no longer over anything, even though it left the screen on top of a
    // button.
    EXPECT_FALSE(PointerOverUI(0));
    // Sliding off a button and releasing elsewhere is no click.
    Pointer(1, PointerPhase::Move, Screen({0, 0}));
    // The point (0, 0) lies in the gap between the two buttons. Move and release arrive in the
    // same frame, and the slide still has to prevent the click.
    Pointer(1, PointerPhase::Up, Screen({0, 0}));
    Step();
    EXPECT_EQ(jumpClicks, 0);
    EXPECT_FALSE(jump->isPressed());
    // Not interactable: no press, no click, the disabled tint.
    jump->interactable = false;
    // Uses a new pointer id, so nothing left from the two earlier touches can influence the
    // result.
    Pointer(2, PointerPhase::Down, Screen({200, 0}));
    Pointer(2, PointerPhase::Up, Screen({200, 0}));
    Step();
    EXPECT_EQ(jumpClicks, 0);
    EXPECT_TRUE(jump->gameObject()->GetComponent<Image>()->tint.Approximately(jump->disabledColor));
    // Listeners can be removed at run time; Press() still reaches persistent calls only.
    left->onClick.RemoveAllListeners();
    left->Press();
    // The count stays at 1 because the only listener was added at run time and has just been
    // removed.
    EXPECT_EQ(leftClicks, 1);
    // The path starts with the root object's name. The result tells whether the button accepted
    // the click, so Jump, which is not interactable, returns false.
    EXPECT_TRUE(Button::ClickAtPath("UIRootCanvas/Left"));
    EXPECT_FALSE(Button::ClickAtPath("UIRootCanvas/Jump"));
}

TEST_F(UITest, TouchReleaseSendsUpClickThenExit) {
    std::vector<std::string> log;
    RectTransform* r = Rect("Pad", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    r->gameObject()->AddComponent<Image>();
    r->gameObject()->AddComponent<Recorder>()->log = &log;
    // A label above the pad does not catch the pointer (labels are not raycast targets by default).
    Rect("Label", r->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->gameObject()->AddComponent<Text>()->text = "x";
    Step();
    Pointer(3, PointerPhase::Down, Screen({0, 0}));
    // Press and release share one frame, and the complete sequence from enter to exit must still
    // be delivered.
    Pointer(3, PointerPhase::Up, Screen({0, 0}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:enter:3", "Pad:down:3", "Pad:up:3", "Pad:click:3", "Pad:exit:3"}));
    // The mouse keeps hovering after its release and exits when it moves away.
    log.clear();
    Pointer(Input::kMouse, PointerPhase::Down, Screen({0, 0}));
    Pointer(Input::kMouse, PointerPhase::Up, Screen({0, 0}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:enter:-1", "Pad:down:-1", "Pad:up:-1", "Pad:click:-1"}));
    log.clear();
    // The pad reaches 100 units from the centre, so x = 400 is well outside it.
    Pointer(Input::kMouse, PointerPhase::Move, Screen({400, 0}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:exit:-1"}));
    EXPECT_FALSE(PointerOverUI(Input::kMouse));
}

TEST_F(UITest, DragInAScrollViewCancelsTheClickOfItsButton) {
    RectTransform* view = Rect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    view->gameObject()->AddComponent<Image>();
    // Clips what lies outside the view, for hits as well as for drawing.
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = Rect("Content", view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900});
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    sr->content = content;
    sr->inertia = false;
    // Centred at the top of the content, the item covers canvas y from 150 down to 50, so the
    // press at (0, 100) lands in its middle.
    RectTransform* br = Rect("Item", content->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 100});
    br->gameObject()->AddComponent<Image>();
    auto* b = br->gameObject()->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener(Delegate<void()>::From(&clicks, &clicks, [&] { ++clicks; }));
    Step();
    Vec2 on = Screen({0, 100});  // inside the item (top of the view)
    Pointer(0, PointerPhase::Down, on);
    // Screen y grows downwards, so -4 moves the finger up. So small a move stays a click and must
    // not shift the content.
    Pointer(0, PointerPhase::Move, on + Vec2{0, -4});  // below the drag threshold
    Pointer(0, PointerPhase::Up, on + Vec2{0, -4});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
    Pointer(0, PointerPhase::Down, on);
    Pointer(0, PointerPhase::Move, on + Vec2{0, -40});
    EXPECT_FALSE(b->isPressed());
    Pointer(0, PointerPhase::Up, on + Vec2{0, -40});
    Step();
    EXPECT_EQ(clicks, 1);
    // The content moves the full 40 pixels; the drag threshold is not taken off the distance.
    EXPECT_NEAR(content->anchoredPosition().y, 40, 0.01f);
    // Outside the mask nothing of the content can be hit.
    EXPECT_EQ(UIEventSystem::Get().RaycastUI(Screen({0, 200})), nullptr);
}

TEST_F(UITest, CanvasGroupsAndSiblingOrderDecideTheHit) {
    Button* back = MakeButton("Back", {0, 0}, {300, 300});
    Button* front = MakeButton("Front", {0, 0}, {100, 100});
    Step();
    // Both buttons cover this point, and the later sibling wins because it is drawn on top.
    EXPECT_EQ(UIEventSystem::Get().RaycastUI(Screen({0, 0})), front->gameObject());
    front->transform()->SetAsFirstSibling();  // now drawn first, behind
    EXPECT_EQ(UIEventSystem::Get().RaycastUI(Screen({0, 0})), back->gameObject());
    auto* group = back->gameObject()->AddComponent<CanvasGroup>();
    // The group lets the pointer pass through its button, so the hit goes to the one behind it.
    group->blocksRaycasts = false;
    EXPECT_EQ(UIEventSystem::Get().RaycastUI(Screen({0, 0})), front->gameObject());
    group->blocksRaycasts = true;
    // This blocks clicks but not raycasts: the button can still be hit while it refuses to be
    // clicked.
    group->interactable = false;
    EXPECT_FALSE(back->IsClickable());
    back->gameObject()->SetActive(false);
    EXPECT_EQ(UIEventSystem::Get().RaycastUI(Screen({0, 0})), front->gameObject());
    // Outside both buttons nothing is hit, since the canvas itself has no graphic to catch the
    // pointer.
    EXPECT_EQ(UIEventSystem::Get().RaycastUI(Screen({400, 0})), nullptr);
}

}  // namespace

// The cached answer follows groups added above later, a new parent, and the groups' own flags.
TEST(GroupInteractableCache, FollowsGroupsParentsAndFlags) {
    eng::World w;
    using namespace eng;
    GameObject* top = w.CreateObject("top");
    GameObject* mid = w.CreateObject("mid", top->transform());
    GameObject* leaf = w.CreateObject("leaf", mid->transform());
    // A second root with a closed group, ready to become the new parent of mid further down.
    GameObject* locked = w.CreateObject("locked");
    locked->AddComponent<CanvasGroup>()->interactable = false;
    GroupInteractableCache cache;
    // This first call gives the cache an answer for leaf that each later change has to make stale.
    EXPECT_TRUE(cache.Get(leaf));
    // The group is added two levels above leaf, after the answer was stored, so the cache cannot
    // rely on watching leaf alone.
    auto* group = top->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(cache.Get(leaf));
    // A disabled group has no say, even with interactable still false.
    group->SetEnabled(false);
    EXPECT_TRUE(cache.Get(leaf));
    group->SetEnabled(true);
    group->interactable = true;
    EXPECT_TRUE(cache.Get(leaf));
    // Only mid is moved, yet the answer for its child leaf must change with it.
    mid->transform()->SetParent(locked->transform());
    EXPECT_FALSE(cache.Get(leaf));
    EXPECT_TRUE(cache.Get(top));
    // The cache may still remember this group, so it has to notice the removal instead of reading
    // a destroyed component.
    w.DestroyImmediate(locked->GetComponent<CanvasGroup>());
    EXPECT_TRUE(cache.Get(leaf));
    // The direct walk through the parents is the reference: the cache must agree with it for the
    // four objects.
    for (const GameObject* g : {top, mid, leaf, locked}) EXPECT_EQ(cache.Get(g), GroupInteractable(g)) << g->name();
}
