// Panel framework: fly-tip pump, dialog boxes, panel show/hide, pop-up animation, sibling order,
// localized panel labels. Driven through the frame loop.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Services.h"
#include "engine/render/Sprites.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/Localization.h"
#include "foundation/UConst.h"
#include "ui/BasePanelV2.h"
#include "ui/MessageBoxUI.h"
#include "ui/MessageTipUI.h"
#include "ui/TwoBtnPanel.h"
#include "ui/UIManager.h"

using namespace eng;

namespace {

// Drives the panel framework through real frames and pointer input, and checks what a player would
// see: queued tips, dialogs, closing, pop-up animation, sibling order and labels. The main fixture
// builds a canvas with a manager, a message box and a tip template, then steps one frame so that
// the panels start. Tests call the manager or a panel, step the world and read the state back. The
// reference resolution test at the end builds its own worlds instead, one for each screen shape.
constexpr double kEps = 1e-6;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().Reset(true);
        // A fixed landscape screen, so button positions and taps come out the same in each test.
        Services::Get().screenWidth = 1920;
        Services::Get().screenHeight = 1080;
        Resources::SetRoot(TARVO_SOURCE_ASSETS);
        Prefs::Open("");
        Input::Reset();
        canvas = w.CreateObject("UIRootCanvas");
        canvas->AddComponent<RectTransform>();
        auto* c = canvas->AddComponent<Canvas>();
        auto* sc = canvas->AddComponent<CanvasScaler>();
        ui = canvas->AddComponent<UIManager>();
        ui->rootCanvas = c;
        ui->canvasScaler = sc;
        box = Place("Prefabs/UI/MessageBoxUI")->GetComponent<MessageBoxUI>();
        tipTemplate = Place("Prefabs/UI/MessageTipUI")->GetComponent<MessageTipUI>();
        // The manager gets its dialog and tip template by hand here, before the first frame starts
        // it.
        ui->messageBoxUI = box;
        ui->messageTipUI = tipTemplate;
        Step();  // starts: the panels wire their buttons
    }
    void TearDown() override {
        Prefs::Close();
        Input::Reset();
    }
    GameObject* Place(const char* prefab) {
        GameObject* proto = Resources::LoadAsset(prefab);
        EXPECT_NE(proto, nullptr) << prefab;
        return proto ? w.Instantiate(proto, canvas->transform()) : w.CreateObject("missing", canvas->transform());
    }
    // With stretch, the anchors sit at opposite corners of the parent. Without it they keep their
    // defaults, as the buttons and the pop-up window do, which bring a size of their own.
    RectTransform* Rect(const std::string& name, GameObject* parent, Vec2 size = {0, 0}, bool stretch = true) {
        GameObject* g = w.CreateObject(name, parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        if (stretch) {
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
        }
        rt->sizeDelta = size;
        return rt;
    }
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos) {
        RectTransform* rt = Rect(name, parent, {200, 100}, false);
        rt->SetAnchoredPosition(pos);
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<Button>();
    }
    // Closes the input frame after each world frame, so that a press or release counts for one
    // frame only. The timed tests rely on 30 frames to the second: 9 steps make 0.3 s and 30 make
    // 1 s.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            w.Frame();
            Input::EndFrame();
        }
    }
    // A mouse press and release in the middle of a button, one frame each.
    void Tap(Button* b) {
        ASSERT_NE(b, nullptr);
        Vec2 c[4];
        b->gameObject()->GetComponent<RectTransform>()->GetScreenCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre of the button.
        Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        Input::Pointer({Input::kMouse, PointerPhase::Down, mid, 0});
        Step();
        Input::Pointer({Input::kMouse, PointerPhase::Up, mid, 0});
        Step();
    }
    // Collects the tips made by the manager, hidden ones included. The template lives under the
    // same canvas and has to be skipped, or each count would be one too high.
    std::vector<MessageTipUI*> Tips() {
        std::vector<MessageTipUI*> all, out;
        canvas->GetComponentsInChildren(all, true);
        for (auto* t : all)
            if (t != tipTemplate) out.push_back(t);
        return out;
    }
    int ShownTips() {
        int n = 0;
        // IsShow() adds 1 or 0, so the sum is the number of visible tips.
        for (auto* t : Tips()) n += t->IsShow();
        return n;
    }

    World w;
    GameObject* canvas = nullptr;
    UIManager* ui = nullptr;
    MessageBoxUI* box = nullptr;
    MessageTipUI* tipTemplate = nullptr;
};

// ---------------------------------------------------------------- fly tips

TEST_F(PanelTest, ThreeTipsQueuedTogetherStartEveryThirdOfASecondAndEachHidesTwoSecondsLater) {
    struct Seen {
        // -1 stands for "not seen yet"; 0 would not do, as it is a possible world time.
        double shown = -1, hidden = -1;
        std::string text;
        bool lastSibling = false;
    };
    std::map<MessageTipUI*, Seen> seen;
    std::vector<MessageTipUI*> order;
    // Notes each tip's first show and first hide by looking at it after every frame. The map is
    // sorted by pointer, so a separate vector keeps the order in which the tips appeared.
    auto scan = [&] {
        for (MessageTipUI* t : Tips()) {
            if (!seen.count(t)) order.push_back(t);
            // operator[] creates a missing entry, so the count() test has to come before it;
            // otherwise no tip would ever be added to the order.
            Seen& s = seen[t];
            if (t->IsShow() && s.shown < 0) {
                s.shown = w.time();
                s.text = t->content->text;
                // Read at the moment of showing, because a later tip takes over the last place.
                s.lastSibling = t->transform()->GetSiblingIndex() == int(canvas->transform()->childCount()) - 1;
            }
            if (!t->IsShow() && s.shown >= 0 && s.hidden < 0) s.hidden = w.time();
        }
    };
    const double t0 = w.time();
    ui->ShowFlyTip("one", 2);
    ui->ShowFlyTip("two", 2);
    ui->ShowFlyTip("three", 2);
    // The first tip shows within the ShowFlyTip call itself; scanning before any step records it
    // at t0 and not a frame late.
    scan();
    // 90 frames are 3 s. The third tip shows at 0.6 s and hides at 2.6 s, so all three have
    // finished by then.
    for (int i = 0; i < 90; ++i) {
        Step();
        scan();
    }
    ASSERT_EQ(order.size(), 3u);  // each on its own tip object
    const char* texts[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) {
        const Seen& s = seen[order[size_t(i)]];
        EXPECT_NEAR(s.shown, t0 + 0.3 * i, kEps) << texts[i];
        EXPECT_NEAR(s.hidden, s.shown + 2, kEps) << texts[i];
        EXPECT_EQ(s.text, texts[i]);
        EXPECT_TRUE(s.lastSibling) << texts[i] << " is drawn over everything when it shows";
    }
    EXPECT_FALSE(ui->isShowFlyTip);
    ASSERT_EQ(ui->messageTipList.size(), 3u);
    // The list holds hidden tips ready for reuse. They join it as they hide, and the next tip
    // takes the one at the front, which is why "four" lands on the first object.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ui->messageTipList[i].get(), order[i]) << "free in the order they hid";

    ui->ShowFlyTip("four", 2);
    EXPECT_EQ(Tips().size(), 3u) << "no new object";
    EXPECT_TRUE(order[0]->IsShow());
    EXPECT_EQ(order[0]->content->text, "four");
    EXPECT_EQ(ui->messageTipList.size(), 2u);
}

TEST_F(PanelTest, ATipQueuedWhileThePumpWaitsIsShownByItsNextCall) {
    const double t0 = w.time();
    ui->ShowFlyTip("first", 2);
    EXPECT_EQ(ShownTips(), 1);
    // Three frames are 0.1 s, well inside the pump's wait of 0.3 s.
    Step(3);
    ui->ShowFlyTip("second", 2);
    EXPECT_EQ(ShownTips(), 1) << "not at once";
    EXPECT_EQ(ui->tipDataQueue.size(), 1u);
    // The tolerance ends the loop on the frame that reaches 0.3 s even if the summed time falls a
    // hair short. Without it, one more pass could run and find two tips where it expects one.
    while (w.time() < t0 + 0.3 - kEps) {
        EXPECT_EQ(ShownTips(), 1) << w.time();
        Step();
    }
    EXPECT_NEAR(w.time(), t0 + 0.3, kEps);
    EXPECT_EQ(ShownTips(), 2);
    EXPECT_TRUE(ui->tipDataQueue.empty());
    EXPECT_TRUE(ui->isShowFlyTip) << "the pump looks once more";
    Step(9);  // its next call finds nothing waiting
    EXPECT_FALSE(ui->isShowFlyTip);
    ui->ShowFlyTip("third", 2);
    // All three are visible: "first" has been up for about 0.6 s of its 2 s.
    EXPECT_EQ(ShownTips(), 3) << "an idle pump shows at once";
}

TEST_F(PanelTest, ATipObjectReShownBeforeItHidesKeepsOnlyItsNewHideTime) {
    ui->ShowFlyTip("a", 1);
    MessageTipUI* tip = Tips().at(0);
    Step(30);  // hidden after 1 s, back in the free list
    ASSERT_FALSE(tip->IsShow());
    ui->ShowFlyTip("b", 2);  // reuses it
    EXPECT_TRUE(tip->IsShow());
    // 45 frames are 1.5 s, past the 1 s that the first text was given; 15 more complete the 2 s of
    // the second.
    Step(45);
    EXPECT_TRUE(tip->IsShow()) << "the earlier hide does not cut the new one short";
    Step(15);
    EXPECT_FALSE(tip->IsShow());
    // The object hid twice, but showing "b" had taken it off the list in between, so it stands
    // there once.
    EXPECT_EQ(ui->messageTipList.size(), 1u) << "listed once per hide";
}

// ---------------------------------------------------------------- dialogs

TEST_F(PanelTest, MessageBoxButtonsRunTheirCallbackThenHide) {
    int ok = 0, cancel = 0;
    // Starts false, so it can only become true if the callback runs while the box is still open.
    bool shownInCallback = false;
    ui->ShowTwoBtnBox("Question?", "Yes", "No", [&] {
        ++ok;
        shownInCallback = box->IsShow();
    }, [&] { ++cancel; });
    Step();
    EXPECT_TRUE(box->IsShow());
    EXPECT_EQ(box->contentText->text, "Question?");
    EXPECT_EQ(box->okText->text, "Yes");
    EXPECT_EQ(box->cancelText->text, "No");
    EXPECT_TRUE(box->cancelButton->gameObject()->activeSelf());
    Tap(box->okButton.get());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(shownInCallback) << "the message box calls first and hides after";
    EXPECT_FALSE(box->IsShow());

    // A one-button box after the two-button one: the cancel callback stays, its button is hidden,
    // and an empty label keeps what the OK button showed last.
    int note = 0;
    ui->ShowOneBtnBox("Note", "", [&] { ++note; });
    EXPECT_FALSE(box->cancelButton->gameObject()->activeSelf());
    EXPECT_EQ(box->okText->text, "Yes");
    ASSERT_TRUE(bool(box->CancelCallBack));
    // Called by hand because its button is hidden. The count going from 0 to 1 proves it is still
    // the callback given to the two-button box.
    box->CancelCallBack();
    EXPECT_EQ(cancel, 1);

    // Showing it again while open replaces text and callbacks.
    int other = 0;
    ui->ShowOneBtnBox("Other", "Fine", [&] { ++other; });
    Step();
    Tap(box->okButton.get());
    // The note callback was replaced before any tap, so it never runs.
    EXPECT_EQ(note, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(box->okText->text, "Fine");

    // Both labels are empty and the OK callback is null; only Cancel is tapped. It brings the
    // count to 2, after the direct call above made it 1.
    ui->ShowTwoBtnBox("Again?", "", "", nullptr, [&] { ++cancel; });
    Step();
    Tap(box->cancelButton.get());
    EXPECT_EQ(cancel, 2);
    EXPECT_FALSE(box->IsShow());
    EXPECT_EQ(box->cancelText->text, "No") << "empty labels keep theirs";
}

// Counts the virtual Show() that the dialogs go (or do not go) through.
struct CountingBox : MessageBoxUI {
    using MessageBoxUI::Show;
    int shows = 0;
    // Declaring this override hides the base class's other Show overloads, which is why the using
    // line above brings them back.
    void Show() override {
        ++shows;
        MessageBoxUI::Show();
    }
};
struct CountingTwoBtn : TwoBtnPanel {
    using TwoBtnPanel::Show;
    int shows = 0;
    void Show() override {
        ++shows;
        TwoBtnPanel::Show();
    }
};

TEST_F(PanelTest, SecondDialogShowsThroughTheVirtualShowAndHidesBeforeCallingBack) {
    // Wires the least that either dialog needs, for both panel types. The root is switched off
    // first so the dialog begins closed. No cancelText is set, and the calls below pass no cancel
    // label.
    auto build = [&](auto* panel, GameObject* go) {
        RectTransform* root = Rect("Root", go);
        root->gameObject()->SetActive(false);
        panel->rootRect = root;
        panel->contentText = Rect("Content", root->gameObject())->gameObject()->AddComponent<Text>();
        panel->okButton = MakeButton("Ok", root->gameObject(), {120, -100});
        // The template keyword is required: panel has a deduced type, so without it the compiler
        // would read the < as a comparison.
        panel->okText = panel->okButton->gameObject()->template AddComponent<Text>();
        panel->cancelButton = MakeButton("Cancel", root->gameObject(), {-120, -100});
    };
    GameObject* a = Rect("Two", canvas)->gameObject();
    auto* two = a->AddComponent<CountingTwoBtn>();
    build(two, a);
    GameObject* b = Rect("Box", canvas)->gameObject();
    auto* mb = b->AddComponent<CountingBox>();
    build(mb, b);
    // The buttons are connected when the panels start, so a frame must pass after build() and
    // before the first tap.
    Step();

    // Starts true, the reverse of the message box test: only a callback that runs after the hide
    // can turn it false.
    bool shownInCallback = true;
    int hides = 0;
    two->panelHideEvent = [&] { ++hides; };
    two->ShowTwoBtn("Q", "", "", [&] { shownInCallback = two->IsShow(); }, nullptr);
    EXPECT_EQ(two->shows, 1);
    Step();
    Tap(two->okButton.get());
    EXPECT_FALSE(shownInCallback) << "hidden before its callback";
    EXPECT_EQ(hides, 1);
    two->ShowOneBtn("Note", nullptr, "OK");
    EXPECT_EQ(two->shows, 2);
    EXPECT_FALSE(two->cancelButton->gameObject()->activeSelf());

    mb->ShowMessageOneBtn("M", nullptr, "");
    mb->ShowMessageTwoBtn("M2", "", "", nullptr, nullptr);
    // Two dialogs were opened and the override counted neither, while the other panel type counted
    // each of its two.
    EXPECT_EQ(mb->shows, 0) << "the message box uses the base Show()";
    EXPECT_TRUE(mb->IsShow());
}

// ---------------------------------------------------------------- panel base

TEST_F(PanelTest, HideCallbackStaysUntilReplacedAndTheCloseButtonHides) {
    GameObject* go = Rect("Panel", canvas)->gameObject();
    auto* p = go->AddComponent<BasePanelUI>();
    RectTransform* root = Rect("Root", go);
    root->gameObject()->SetActive(false);
    p->rootRect = root;
    p->closeBtn = MakeButton("Close", root->gameObject(), {0, 0});
    Step();

    int first = 0, second = 0;
    // Passing a callback replaces the stored one; the plain Show() further down leaves it alone,
    // so the second Hide() raises the count to 2.
    p->Show([&] { ++first; });
    EXPECT_TRUE(p->IsShow());
    p->Hide();
    EXPECT_EQ(first, 1);
    p->Show();
    p->Hide();
    EXPECT_EQ(first, 2) << "a plain Show keeps the callback";
    p->Show([&] { ++second; });
    Step();
    Tap(p->closeBtn.get());
    EXPECT_FALSE(p->IsShow());
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    p->Show();
    go->SetActive(false);
    // The panel's own object is off here while its root is still on, and IsShow() reads only the
    // root's flag.
    EXPECT_TRUE(p->IsShow()) << "its root's own flag; parents do not count";
    go->SetActive(true);

    // The Ref turns false once the panel is destroyed, so it can be tested after that; the raw
    // pointer could not.
    Ref<BasePanelUI> ref = p;
    p->OnClose();
    EXPECT_EQ(second, 1) << "closing does not call the hide callback";
    EXPECT_FALSE(root->gameObject()->activeSelf());
    // OnClose() switches the root off at once, but the panel itself is gone only after a frame.
    Step();
    EXPECT_FALSE(ref) << "closed for good";
}

TEST_F(PanelTest, SetAsFirstAndLastReorderSiblings) {
    std::vector<BasePanelUI*> panels;
    for (const char* n : {"A", "B", "C"}) panels.push_back(Rect(n, canvas)->gameObject()->AddComponent<BasePanelUI>());
    GameObject* bare = w.CreateObject("NoRect", canvas->transform());
    auto* noRect = bare->AddComponent<BasePanelUI>();
    // Joins the one-letter names in sibling order. The box, the tip template and "NoRect" share
    // the canvas and are left out by their longer names.
    auto names = [&] {
        std::string s;
        for (size_t i = 0; i < canvas->transform()->childCount(); ++i) {
            const std::string& n = canvas->transform()->GetChild(i)->gameObject()->name();
            if (n.size() == 1) s += n;
        }
        return s;
    };
    EXPECT_EQ(names(), "ABC");
    panels[1]->SetAsLast();
    EXPECT_EQ(names(), "ACB");
    panels[1]->SetAsFirst();
    EXPECT_EQ(names(), "BAC");
    int before = bare->transform()->GetSiblingIndex();
    // This panel's object has no RectTransform, and its place among its siblings must stay as it
    // was.
    noRect->SetAsFirst();
    EXPECT_EQ(bare->transform()->GetSiblingIndex(), before) << "no rect transform: nothing happens";
    EXPECT_EQ(panels[2]->CurRectTransform(), panels[2]->gameObject()->GetComponent<RectTransform>());
}

// ---------------------------------------------------------------- pop-up panel

class PopPanelTest : public PanelTest {
protected:
    void SetUp() override {
        // The base setup comes first, because it creates the canvas that the pop-up is parented
        // to.
        PanelTest::SetUp();
        GameObject* go = Rect("Pop", canvas)->gameObject();
        pop = go->AddComponent<BasePanelV2>();
        RectTransform* root = Rect("Root", go);
        root->gameObject()->SetActive(false);
        bg = MakeButton("Bg", root->gameObject(), {0, 0});
        window = Rect("Window", root->gameObject(), {600, 400}, false);
        pop->mainRoot = root;
        // The root is what gets switched on and off, while the window alone is scaled; the
        // background button is the window's sibling and keeps its size.
        pop->aniRoot = window;
        pop->bgClose = bg;
        Step();
    }
    float Scale() const { return window->transform()->localScale().x; }
    BasePanelV2* pop = nullptr;
    Button* bg = nullptr;
    RectTransform* window = nullptr;
};

TEST_F(PopPanelTest, ShowGrowsWithOvershootAndHideShrinksThenCallsBack) {
    EXPECT_EQ(Scale(), 0) << "Init hides the window's scale";
    EXPECT_FLOAT_EQ(pop->AniDurTime(), 0.3f);
    int hidden = 0;
    pop->Show([&] { ++hidden; });
    EXPECT_TRUE(pop->IsShow());
    EXPECT_TRUE(bg->enabled());
    float peak = 0;
    // Nine frames cover the 0.3 s animation. The peak is tracked on the way because the scale ends
    // at exactly 1 and the final value would not show the overshoot.
    for (int i = 0; i < 9; ++i) {
        Step();
        peak = std::max(peak, Scale());
    }
    EXPECT_FLOAT_EQ(Scale(), 1) << "0.3 s";
    EXPECT_GT(peak, 1.01f) << "back-out overshoots";

    pop->Hide();
    EXPECT_FALSE(bg->enabled()) << "from the start of hiding";
    // Eight frames are about 0.27 s, just short of the end; the ninth finishes the shrink, hides
    // the root and runs the callback.
    Step(8);
    EXPECT_TRUE(pop->IsShow()) << "shown until the shrink ends";
    EXPECT_EQ(hidden, 0);
    Step();
    EXPECT_FALSE(pop->IsShow());
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(Scale(), 0);
    // Ten further frames show that the callback is not run a second time.
    Step(10);
    EXPECT_EQ(hidden, 1);
}

TEST_F(PopPanelTest, ShowDuringTheShrinkGrowsBackFromWhereItIsWithoutTheCallback) {
    int hidden = 0;
    pop->Show([&] { ++hidden; });
    Step(9);
    pop->Hide();
    // Seven frames are about 0.23 s of the 0.3 s shrink, so it is stopped partway.
    Step(7);
    float mid = Scale();
    // Makes sure the window really is between sizes; at nearly 0 or nearly 1 the growth check
    // below would prove little.
    ASSERT_GT(mid, 0.2f);
    ASSERT_LT(mid, 0.95f);
    pop->Show();
    EXPECT_TRUE(bg->enabled());
    Step();
    EXPECT_GT(Scale(), mid) << "grows from its current size, not from zero";
    // 20 frames run far past the moment when the shrink would have ended, so a count of 0 means
    // its ending was dropped and not merely late.
    Step(20);
    EXPECT_TRUE(pop->IsShow());
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(pop->mainRoot->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- localized labels

TEST_F(PanelTest, PanelLabelsAreLocalizedWhenThePanelWakesAndKeepTextsSetByCode) {
    // A prototype is not awake yet, so the language list and the stored choice can be put in place
    // first. Adopt() then brings it into the world, and the language is already chosen on the next
    // line.
    GameObject* proto = w.CreatePrototype("Localization");
    auto* loc = proto->AddComponent<Localization>();
    loc->languages = {"Language/English", "Language/Chinese"};
    Prefs::SetString(UConst::Key_SystemLanguage, "English");
    w.Adopt(proto);
    ASSERT_EQ(loc->curLanguage, SystemLanguage::English);

    GameObject* panel = Place("Prefabs/UI/TwoBtnPanel");
    auto* two = panel->GetComponent<TwoBtnPanel>();
    // No frame has run since the panel was placed, so the labels were filled during Place() and
    // not on the first show.
    EXPECT_EQ(two->okText->text, "OK") << "filled while hidden";
    EXPECT_EQ(two->cancelText->text, "Cancel");
    two->ShowTwoBtn("Sure?", "Go", "", nullptr, nullptr);
    // Several frames pass so that any filling done at the panel's start would have overwritten
    // "Go" by now.
    Step(3);
    EXPECT_EQ(two->okText->text, "Go") << "the first show does not overwrite the caller's label";
    EXPECT_EQ(two->cancelText->text, "Cancel");

    loc->ChangeLanguage(SystemLanguage::Chinese);
    EXPECT_EQ(two->cancelText->text, "取消") << "a language change fills them again";
    // The caller's "Go" is replaced as well: a label set by code lasts only until the language
    // changes.
    EXPECT_EQ(two->okText->text, "确定");
    EXPECT_EQ(box->okText->text, "确定") << "hidden panels too";
}

// ---------------------------------------------------------------- icons and the manager's rect

TEST_F(PanelTest, GameIconsComeFromTheIconFolderAndAMissingOneIsLogged) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel lv, std::string_view m) {
        // A string_view does not own its characters, so emplace_back stores a copy that outlives
        // the log call.
        if (lv == LogLevel::Error) errors.emplace_back(m);
    });
    const SpriteInfo* icon = ui->GetGameIcon("icon_96");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 96);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ui->GetGameIcon("no_such_icon"), nullptr);
    // Comparing the whole vector also proves that exactly one error was logged.
    EXPECT_EQ(errors, std::vector<std::string>{"获取ICON 失败，icon名字 ： no_such_icon"});

    errors.clear();
    EXPECT_EQ(ui->GetRectTransform(), canvas->GetComponent<RectTransform>());
    // This object has no RectTransform, so the manager on it returns null and logs an error.
    GameObject* other = w.CreateObject("Other");
    auto* bare = other->AddComponent<UIManager>();
    EXPECT_EQ(bare->GetRectTransform(), nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"GetManagerRecttransform is null"});
    // The sink refers to the local error list, so it is taken off before that list goes out of
    // scope.
    Log::SetSink({});
}

// ---------------------------------------------------------------- reference resolution

TEST(UIManagerStart, ReferenceResolutionFollowsTheScreenShapeAndItsTurns) {
    // refW and refH are expected at the start, turnedW and turnedH after width and height are
    // swapped. For 1080 by 2340 that is 1080 by 1920, then 1920 by 1080; the square row stays the
    // same.
    struct Case {
        int w, h, refW, refH, turnedW, turnedH;
    } cases[] = {
        {1080, 2340, 1080, 1920, 1920, 1080},  // portrait phone
        {1536, 2048, 1080, 1920, 1920, 1080},  // portrait tablet
        {1920, 1080, 1920, 1080, 1080, 1920},
        {2400, 1080, 1920, 1080, 1080, 1920},
        {1000, 1000, 1920, 1080, 1920, 1080},  // square counts as landscape
    };
    for (const Case& c : cases) {
        Services::Get().Reset(true);
        Services::Get().screenWidth = c.w;
        Services::Get().screenHeight = c.h;
        World w;
        GameObject* root = w.CreateObject("UIRootCanvas");
        auto* sc = root->AddComponent<CanvasScaler>();
        // No row expects 1 by 1, so a manager that never set the resolution would fail here.
        sc->referenceResolution = {1, 1};
        // The scaler is handed over before the first frame, since that is when the manager starts
        // and sets the resolution.
        root->AddComponent<UIManager>()->canvasScaler = sc;
        w.Frame();
        EXPECT_EQ(sc->referenceResolution.x, float(c.refW)) << c.w << "x" << c.h;
        EXPECT_EQ(sc->referenceResolution.y, float(c.refH)) << c.w << "x" << c.h;
        Services::Get().screenWidth = c.h;  // the screen turns: followed at once
        Services::Get().screenHeight = c.w;
        w.Frame();
        EXPECT_EQ(sc->referenceResolution.x, float(c.turnedW)) << c.w << "x" << c.h << " turned";
        EXPECT_EQ(sc->referenceResolution.y, float(c.turnedH)) << c.w << "x" << c.h << " turned";
    }
    // Clears the screen size left by the last row, so that later tests do not inherit it.
    Services::Get().Reset(true);
}

}  // namespace
