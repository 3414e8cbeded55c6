// The bar chart widget, and the small panels of the main scene: the shop, the loading indicator, the
// promotion slideshow and strip, the rating, group and healthy-play panels.
#include <filesystem>

#include "engine/tween/UITween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "test_gamepanels_fixture.h"
#include "ui/AdsPanel.h"
#include "ui/CuruePanel.h"
#include "ui/ImageFrameAnimation.h"
#include "ui/MessageAdsUI.h"
#include "ui/RateUsPanel.h"
#include "ui/ShopPanel.h"
#include "ui/UIManager.h"

// Adds to the panel fixture the steps these tests share: pressing Back, building a bar chart by
// hand, and reading a bar's height. Tests call Boot first, because MakeChart hangs the chart under
// the booted scene's UIRootCanvas.
class MorePanelsTest : public GamePanelsTest {
protected:
    // The key is held for one frame and released for another, so a panel can react to the press
    // and a second Back counts as a new press.
    void Back() {
        eng::Input::SetKey(eng::Key::Escape, true);
        Frames(1);
        eng::Input::SetKey(eng::Key::Escape, false);
        Frames(1);
    }
    // A chart with its grid (300 wide) and a bar template: a cell with a bar image and a label.
    CuruePanel* MakeChart(int sampleCount) {
        eng::GameObject* canvas = eng::W().FindByPath("UIRootCanvas");
        eng::GameObject* go = eng::W().CreateObject("Chart");
        go->transform()->SetParent(canvas->transform(), false);
        // The width matters to the fitted-cells test, which divides these 300 units by its number
        // of bars.
        go->AddComponent<eng::RectTransform>()->sizeDelta = {300, 200};
        auto* grid = go->AddComponent<eng::GridLayoutGroup>();
        eng::GameObject* tmpl = eng::W().CreateObject("Template");
        tmpl->transform()->SetParent(go->transform(), false);
        tmpl->AddComponent<eng::RectTransform>();
        auto* item = tmpl->AddComponent<CurueItem>();
        eng::GameObject* bar = eng::W().CreateObject("Bar");
        bar->transform()->SetParent(tmpl->transform(), false);
        // The width of 12 must survive, since the chart test reads it back from each bar. The
        // height of 1 is only a start value, replaced by value times the chart's `times`.
        bar->AddComponent<eng::RectTransform>()->sizeDelta = {12, 1};
        item->barImage = bar->AddComponent<eng::Image>();
        eng::GameObject* label = eng::W().CreateObject("Index");
        label->transform()->SetParent(tmpl->transform(), false);
        item->indexText = label->AddComponent<eng::Text>();
        // The chart's fields are filled in after the component is added. Callers set the rest,
        // such as `times`, before their first Frames(1), because that is the frame in which a
        // chart with a sample count builds its bars.
        auto* chart = go->AddComponent<CuruePanel>();
        chart->grid = grid;
        chart->itemObj = tmpl;
        // 0 leaves the chart empty until CreateItems is called; 100 makes it fill itself with that
        // many bars.
        chart->sampleCount = sampleCount;
        return chart;
    }
    static float Height(CurueItem* item) {
        return item->barImage->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta.y;
    }
};

TEST_F(MorePanelsTest, TheChartDrawsABarPerValueAndUsesItsBarsAgain) {
    Boot();
    CuruePanel* chart = MakeChart(0);
    // Scale from value to bar height: with 10, the value 2 gives a bar 20 high and the value 5 one
    // 50 high.
    chart->times = 10;
    chart->barColor = {1, 0, 0, 1};
    // One entry for three bars: the first takes this blue, and the two past the end of the list
    // fall back to the red `barColor`.
    chart->barColors = {{0, 0, 1, 1}};
    Frames(1);
    EXPECT_TRUE(chart->itemList.empty());  // no sample for a chart its owner fills
    chart->CreateItems({2, 5, 0});
    ASSERT_EQ(chart->itemList.size(), 3u);
    // The template is a child of the same grid as the bars, so left active it would show as one
    // bar too many.
    EXPECT_FALSE(chart->itemObj->activeSelf());
    // Labels count from 1, and a value of 0 still gets its bar and label, with height 0.
    const struct {
        float height;
        const char* label;
        eng::Color color;
    } want[] = {{20, "1", {0, 0, 1, 1}}, {50, "2", {1, 0, 0, 1}}, {0, "3", {1, 0, 0, 1}}};
    for (size_t i = 0; i < 3; ++i) {
        CurueItem* it = chart->itemList[i].get();
        EXPECT_FLOAT_EQ(Height(it), want[i].height) << i;
        EXPECT_EQ(it->indexText->text, want[i].label) << i;
        EXPECT_EQ(it->barImage->color, want[i].color) << i;
        EXPECT_FLOAT_EQ(it->barImage->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta.x, 12) << i;
    }
    // A shorter list uses the first bars again and hides the rest.
    chart->CreateItems({1, 1});
    // itemList keeps all the bars made so far, while BarCount tells how many are in use. After
    // three values and then two, they are 3 and 2.
    ASSERT_EQ(chart->itemList.size(), 3u);
    EXPECT_EQ(chart->BarCount(), 2u);
    EXPECT_FALSE(chart->itemList[2]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Height(chart->itemList[1].get()), 10);
    // Updating needs as many values as bars in use; otherwise nothing changes.
    chart->UpdateItems({3, 4});
    EXPECT_FLOAT_EQ(Height(chart->itemList[0].get()), 30);
    EXPECT_FLOAT_EQ(Height(chart->itemList[1].get()), 40);
    // Three values match the size of itemList but not the two bars in use, so this catches a
    // comparison with the wrong count. The heights must stay at 30 and 40, and the third bar must
    // stay hidden.
    for (const std::vector<float>& other : {std::vector<float>{7, 7, 7}, std::vector<float>{}}) {
        chart->UpdateItems(other);
        EXPECT_FLOAT_EQ(Height(chart->itemList[0].get()), 30);
        EXPECT_FALSE(chart->itemList[2]->gameObject()->activeSelf());
    }
}

TEST_F(MorePanelsTest, AChartFillsItsRowAndLabelsEveryFifthBarWhenAskedTo) {
    Boot();
    CuruePanel* chart = MakeChart(0);
    chart->fitCells = true;
    chart->labelEvery = 5;
    Frames(1);
    chart->CreateItems(std::vector<float>(12, 1.0f));
    EXPECT_FLOAT_EQ(chart->grid->cellSize.x, 25);  // 300 units over 12 bars
    // The cells were sized to fit side by side, so the grid is held by rows and not by columns.
    EXPECT_EQ(chart->grid->constraint, eng::GridConstraint::FixedRowCount);
    for (size_t i = 0; i < 12; ++i) {
        const int n = int(i) + 1;
        // The first bar is labelled as well as the multiples of five. Bar 12 is the last but gets
        // no label. Only the text component is switched off.
        EXPECT_EQ(chart->itemList[i]->indexText->enabled(), n == 1 || n == 5 || n == 10) << n;
    }
}

TEST_F(MorePanelsTest, AChartThatStartsOnItsOwnShowsOneHundredSampleBars) {
    Boot();
    CuruePanel* chart = MakeChart(100);
    chart->times = 2;
    Frames(1);
    ASSERT_EQ(chart->itemList.size(), 100u);
    ASSERT_EQ(chart->valueList.size(), 100u);
    for (size_t i = 0; i < 100; ++i) {
        const float v = chart->valueList[i];
        // The sample values differ from bar to bar, so only their range is checked: index 0 lies
        // within 1 to 9, index 99 within 100 to 108.
        EXPECT_GE(v, float(i + 1)) << i;
        EXPECT_LE(v, float(i + 9)) << i;
        EXPECT_EQ(v, float(int(v))) << i;  // a whole number
        // The expected height comes from the chart's own value list, so the check holds whatever
        // values were drawn.
        EXPECT_FLOAT_EQ(Height(chart->itemList[i].get()), v * 2) << i;
    }
}

TEST_F(MorePanelsTest, TheSmallPanelsOfTheMainSceneStartHiddenAndAreOnTheGameController) {
    Boot();
    for (const char* name : {"ShopPanel", "RateUsPanel", "JoinUsPanel", "FcmPanel", "MessageAdsUI", "MessageAdsTweenUI",
                             "AdsPanel", "LoadingPanel"}) {
        // Showing and hiding acts on the Root child. The path lookup finds it even while it is
        // inactive.
        eng::GameObject* root = eng::W().FindByPath(std::string("UIRootCanvas/") + name + "/Root");
        ASSERT_NE(root, nullptr) << name;
        EXPECT_FALSE(root->activeSelf()) << name;
    }
    EXPECT_EQ(gc->shopPanel.get(), UIManager::FindPanel<ShopPanel>());
    EXPECT_EQ(gc->joinUsPanel.get(), UIManager::FindPanel<JoinUsPanel>());
    EXPECT_EQ(UIManager::Instance()->loadingPanel.get(), UIManager::FindPanel<LoadingPanel>());
}

TEST_F(MorePanelsTest, TheShopShowsTheGamesOneFreeOfferAndBackClosesIt) {
    Boot();
    gc->ShowShopPanel();
    Frames(1);
    auto* shop = UIManager::FindPanel<ShopPanel>();
    ASSERT_TRUE(shop && shop->IsShow());
    ASSERT_EQ(shop->shopItems.size(), 1u);
    // The row's name is read from the item itself, so the paths below don't depend on how the row
    // was named when it was created.
    const std::string row = "UIRootCanvas/ShopPanel/Root/Window/Grid/" + shop->shopItems[0]->gameObject()->name() + "/";
    EXPECT_TRUE(Active(row + "BuyButton"));
    EXPECT_EQ(TextAt(row + "Price"), "<color=#FF0000>Ads</color>");
    EXPECT_EQ(TextAt(row + "Count"), "x1");
    Back();
    EXPECT_FALSE(shop->IsShow());
    EXPECT_TRUE(UIManager::FindPanel<StartPanel>()->IsShow());
}

TEST_F(MorePanelsTest, TheLoadingIndicatorShowsOnTopTurnsAndOnlyItsOwnerHidesIt) {
    Boot(EChannelType::GooglePlay, eng::SystemLanguage::Spanish);
    auto* loading = UIManager::FindPanel<LoadingPanel>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->spinner.get(), nullptr);
    EXPECT_FALSE(TextAt("UIRootCanvas/LoadingPanel/Root/Tip").empty());  // its own label, in the player's language
    loading->Show("Un momento");
    Frames(1);
    eng::Transform* t = loading->transform();
    // Siblings are drawn in order, so the last child of the canvas covers the others.
    EXPECT_EQ(t->GetSiblingIndex(), int(t->parent()->childCount()) - 1);
    EXPECT_EQ(TextAt("UIRootCanvas/LoadingPanel/Root/Tip"), "Un momento");
    eng::Image* img = loading->spinner->imageUI.get();
    std::vector<std::string> frames;
    for (int i = 0; i < 24; ++i) {
        // A sprite is recorded only when it differs from the one before, so the list counts
        // changes, not distinct pictures. Eight entries mean at least seven changes within 24
        // frames.
        if (frames.empty() || frames.back() != img->sprite) frames.push_back(img->sprite);
        Frames(1);
    }
    EXPECT_GE(frames.size(), 8u);  // the ring turned through its frames
    Back();
    EXPECT_TRUE(loading->IsShow());  // Back does not hide it
    loading->Hide();
    EXPECT_FALSE(loading->IsShow());
    const std::string still = img->sprite;
    Frames(10);
    // A hidden spinner must stand still: its sprite is the same ten frames later.
    EXPECT_EQ(img->sprite, still);
}

TEST_F(MorePanelsTest, ThePromotionSlideshowHasAPictureForEveryRowAndGoesAfterItsButton) {
    Boot(EChannelType::HYKB, eng::SystemLanguage::ChineseSimplified);
    auto* ads = UIManager::FindPanel<AdsPanel>();
    ASSERT_NE(ads, nullptr);
    // The rows belong to UIManager and not to the panel, so `rows[1]` can still be read after the
    // click that removes the panel.
    const auto& rows = UIManager::Instance()->adsDataArray;
    ASSERT_EQ(ads->data.size(), rows.size());
    for (const AdsPanelData& row : rows) {
        std::string file;
        EXPECT_TRUE(eng::Resources::Resolve(row.imagePath, ".png", file)) << row.imagePath;
    }
    ads->ShowAds();
    ASSERT_TRUE(ads->IsShow());
    // One click per row. Each picture is compared with the row at the panel's own curIndex, so no
    // starting row is assumed.
    for (size_t step = 0; step < rows.size(); ++step) {
        auto* bg = eng::W().FindByPath("UIRootCanvas/AdsPanel/Root/Background")->GetComponent<eng::Image>();
        EXPECT_EQ(bg->sprite, ads->data[size_t(ads->curIndex)].imagePath);
        Click("UIRootCanvas/AdsPanel/Root/RightButton");
    }
    ads->UpdateBackground(1);  // the group row
    EXPECT_EQ(TextAt("UIRootCanvas/AdsPanel/Root/FreePlayButton/Label"), "加群");
    Click("UIRootCanvas/AdsPanel/Root/FreePlayButton");
    // The whole list is compared, so this also proves that the clicks on the right button opened
    // nothing.
    EXPECT_EQ(urls->opened, std::vector<std::string>{rows[1].url});
    // The panel is looked up again only after another frame, which lets its removal take effect.
    // `ads` must not be used from here on.
    Frames(1);
    EXPECT_EQ(eng::W().FindByPath("UIRootCanvas/AdsPanel"), nullptr);  // gone for the run
    EXPECT_EQ(UIManager::FindPanel<AdsPanel>(), nullptr);
}

TEST_F(MorePanelsTest, ThePromotionStripWaitsAtItsStartWithItsTweenSetAndOff) {
    Boot();
    auto* strip = UIManager::FindPanel<MessageAdsTweenUI>();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->tweenPosition.get(), nullptr);
    // With equal ends, the position checks below would pass without any movement.
    EXPECT_NE(strip->fromPos, strip->toPos);
    EXPECT_EQ(strip->transform()->localPosition(), strip->fromPos);
    EXPECT_EQ(strip->tweenPosition->from, strip->fromPos);
    EXPECT_EQ(strip->tweenPosition->to, strip->toPos);
    EXPECT_FALSE(strip->tweenPosition->enabled());
    strip->Show();
    strip->tweenPosition->PlayForward();
    // Long enough for the tween to finish, as the strip must then stand exactly at its end
    // position.
    Frames(30);
    EXPECT_EQ(strip->transform()->localPosition(), strip->toPos);
    // Its card shows a game of the catalogue.
    EXPECT_FALSE(TextAt("UIRootCanvas/MessageAdsTweenUI/Root/Strip/VeskGameItem/Name").empty());
}

TEST_F(MorePanelsTest, TheRatingGroupAndHealthyPlayPanelsSpeakThePlayersLanguage) {
    const struct {
        eng::SystemLanguage language;
        const char* fcmTitle;
        const char* rate;
    } cases[] = {{eng::SystemLanguage::ChineseSimplified, "健康游戏忠告", "留下你的宝贵意见"},
                 {eng::SystemLanguage::ChineseTraditional, "健康遊戲忠告", nullptr},
                 {eng::SystemLanguage::English, "Healthy Play", "Tell us what you think!"},
                 {eng::SystemLanguage::Spanish, "Juego saludable", nullptr}};
    for (auto& c : cases) {
        Boot(EChannelType::HYKB, c.language);
        EXPECT_EQ(TextAt("UIRootCanvas/FcmPanel/Root/Window/Header/Title"), c.fcmTitle);
        const std::string notice = TextAt("UIRootCanvas/FcmPanel/Root/Window/Notice");
        // Three line breaks separate four lines.
        EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 3) << notice;  // four rules
        EXPECT_FALSE(TextAt("UIRootCanvas/JoinUsPanel/Root/Window/Text").empty());
        // Fetched anew in each pass, because the panel found in the pass before went with its
        // world.
        auto* rate = UIManager::FindPanel<RateUsPanel>();
        rate->Show();
        // A null `rate` marks a language whose text is not compared; the panel is still shown and
        // closed.
        if (c.rate) EXPECT_EQ(rate->contentText->text, c.rate);
        Back();
        EXPECT_FALSE(rate->IsShow());
        // The healthy-play notice closes on its OK button.
        UIManager::FindPanel<FcmPanel>()->Show();
        Click("UIRootCanvas/FcmPanel/Root/Window/OkButton");
        EXPECT_FALSE(UIManager::FindPanel<FcmPanel>()->IsShow());
        // Each pass boots again in another language, so this world and its preferences are put
        // away first.
        world.reset();
        eng::Prefs::Close();
    }
}

TEST_F(MorePanelsTest, TheSmallPanelsCloseByMouseAndByTouch) {
    Boot();
    // Presses the middle of the button at `path` with `pointer` (the mouse or a finger) and lets go.
    auto tap = [this](const std::string& path, int pointer) {
        eng::GameObject* go = eng::W().FindByPath(path);
        // A fatal assertion inside a lambda leaves only the lambda. The test goes on, and the
        // IsShow check after the tap then fails too.
        ASSERT_NE(go, nullptr) << path;
        eng::Vec2 c[4];
        go->GetComponent<eng::RectTransform>()->GetScreenCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and
        // (140, 80) give (120, 60).
        const eng::Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        // Press and release go into separate frames, so the button sees a full click at one spot.
        eng::Input::Pointer({pointer, eng::PointerPhase::Down, mid});
        Frames(1);
        eng::Input::Pointer({pointer, eng::PointerPhase::Up, mid});
        Frames(1);
    };
    // The pointer ids cover the mouse and fingers 0, 1 and 3, so a button must not answer to the
    // first finger alone. All cases share one boot, and each panel has to be closed before the
    // next one is shown.
    const struct {
        const char* panel;
        const char* button;
        int pointer;
    } cases[] = {{"ShopPanel", "Root/Window/CloseBtn", eng::Input::kMouse},
                 {"RateUsPanel", "Root/Window/CloseBtn", 0},
                 {"JoinUsPanel", "Root/Window/CloseBtn", 3},
                 {"FcmPanel", "Root/Window/OkButton", 0},
                 {"MessageAdsUI", "Root/Window/CloseBtn", eng::Input::kMouse},
                 {"AdsPanel", "Root/CloseBtn", 1}};
    for (auto& c : cases) {
        eng::GameObject* go = eng::W().FindByPath(std::string("UIRootCanvas/") + c.panel);
        // Looking the panel up by its base class lets one loop handle panels of different types. A
        // wrong path gives null here and is reported by the assertion below.
        BasePanelUI* p = go ? go->GetComponent<BasePanelUI>() : nullptr;
        ASSERT_NE(p, nullptr) << c.panel;
        p->Show();
        Frames(1);
        ASSERT_TRUE(p->IsShow()) << c.panel;
        tap(std::string("UIRootCanvas/") + c.panel + "/" + c.button, c.pointer);
        EXPECT_FALSE(p->IsShow()) << c.panel;
        // The tap must close the top panel only and not reach the start panel beneath it.
        EXPECT_TRUE(UIManager::FindPanel<StartPanel>()->IsShow()) << c.panel;  // what was under it stays
    }
}
