// Small widgets: the frame animation's timing and the small panels' links.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UrlConfig.h"
#include "test_gamepanels_fixture.h"
#include "ui/ImageFrameAnimation.h"
#include "ui/RateUsPanel.h"
#include "ui/ShopPanel.h"
#include "ui/UGuiImageShadow.h"

// Adds nothing to GamePanelsTest; a type of its own gives these tests their own suite name.
class SmallWidgetsTest : public GamePanelsTest {};

TEST_F(SmallWidgetsTest, AFrameAnimationShowsEachSpriteForItsRateAndStartsOverUntilHidden) {
    Boot();
    eng::GameObject* go = eng::W().CreateObject("Frames");
    auto* img = go->AddComponent<eng::Image>();
    auto* a = go->AddComponent<ImageFrameAnimation>();
    a->imageUI = img;
    a->spriteList = {"f0", "f1", "f2", "f3"};
    // Two frames make 0.067 s and three make 0.1 s. The 0.01 s left over must be dropped: carried
    // along, it would grow to 0.03 s by the fourth sprite, which would then change after two
    // frames.
    a->rate = 0.09f;  // due within the third frame of 1/30 s
    // Switched off first, so that the check after Show proves Show switches it on.
    img->SetEnabled(false);
    a->Show();
    EXPECT_TRUE(img->enabled());
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        // Sampled before the frame runs, so seen[0] is the sprite that Show itself set.
        seen.push_back(img->sprite);
        Frames(1);
    }
    // Each sprite stays three frames, in order, then the first again.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(seen[size_t(i)], a->spriteList[size_t((i / 3) % 4)]) << i;
    a->Hide();
    EXPECT_FALSE(img->enabled());
    const std::string last = img->sprite;
    // Ten frames would bring three changes if the animation still ran, and three steps in a list
    // of four cannot end on the same sprite. Twelve frames could hide the fault.
    Frames(10);
    EXPECT_EQ(img->sprite, last);  // no frame after Hide
}

TEST_F(SmallWidgetsTest, TheRatingAndGroupPanelsOpenTheirPages) {
    // The Chinese text and the page address expected below go with this channel and language.
    Boot(EChannelType::HYKB, eng::SystemLanguage::ChineseSimplified);
    eng::GameObject* go = eng::W().CreateObject("Panels");
    eng::GameObject* root = eng::W().CreateObject("Root");
    root->transform()->SetParent(go->transform(), false);
    auto* rate = go->AddComponent<RateUsPanel>();
    auto* join = go->AddComponent<JoinUsPanel>();
    rate->rootRect = root->AddComponent<eng::RectTransform>();
    // Both panels share one root. Only the rating panel is shown, and the group button is pressed
    // without a Show of its own.
    join->rootRect = rate->rootRect;
    rate->rateButton = root->AddComponent<eng::Button>();
    rate->contentText = root->AddComponent<eng::Text>();
    eng::GameObject* qq = eng::W().CreateObject("QQ");
    qq->transform()->SetParent(root->transform(), false);
    join->buttonQQ = qq->AddComponent<eng::Button>();
    // The fields are linked before this first frame, so the panels find them set when they start.
    Frames(1);
    rate->Show();
    EXPECT_EQ(rate->contentText->text, "留下你的宝贵意见");
    rate->rateButton->Press();
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0], Main::Instance()->GetCurVeskGameData()->android_3839_URL);
    // Emptied so that the comparison below can take the whole list and prove that one press opens
    // exactly one page.
    urls->opened.clear();
    join->buttonQQ->Press();
    EXPECT_EQ(urls->opened, std::vector<std::string>{UrlConfig::Get(UrlConfig::QQGroup)});
}

TEST_F(SmallWidgetsTest, AShopRowShowsAdsForAFreeOfferAndThePriceOtherwise) {
    Boot();
    eng::GameObject* go = eng::W().CreateObject("Row");
    auto* item = go->AddComponent<ShopItem>();
    item->priceText = go->AddComponent<eng::Text>();
    eng::GameObject* count = eng::W().CreateObject("Count");
    item->countText = count->AddComponent<eng::Text>();
    // A price of zero or less makes an offer free, so -2 gives the same label as 0. The amount, 5,
    // is the same in each case and must show as "x5" whatever the price.
    const struct {
        int price;
        bool free;
        const char* label;
    } cases[] = {{0, true, "<color=#FF0000>Ads</color>"}, {-2, true, "<color=#FF0000>Ads</color>"}, {3, false, "3$"}};
    for (auto& c : cases) {
        // One row is filled again and again, so the last case also checks that the free state and
        // label of the case before are replaced.
        item->Init(ShopData{7, c.price, 5, ""});
        EXPECT_EQ(item->isFree, c.free) << c.price;
        EXPECT_EQ(item->priceText->text, c.label) << c.price;
        EXPECT_EQ(item->countText->text, "x5");
    }
}

TEST_F(SmallWidgetsTest, TheShopListHasOneRowPerOfferOfTheGame) {
    Boot();
    eng::GameObject* go = eng::W().CreateObject("Shop");
    eng::GameObject* root = eng::W().CreateObject("Root");
    root->transform()->SetParent(go->transform(), false);
    eng::GameObject* grid = eng::W().CreateObject("Grid");
    grid->transform()->SetParent(root->transform(), false);
    eng::GameObject* tmpl = eng::W().CreateObject("Template");
    tmpl->transform()->SetParent(grid->transform(), false);
    tmpl->AddComponent<ShopItem>();
    auto* shop = go->AddComponent<ShopPanel>();
    shop->rootRect = root->AddComponent<eng::RectTransform>();
    // The grid already holds the template, which must not count as a row: the list below has one
    // entry and the template ends up inactive.
    shop->gridTsf = grid;
    shop->shopItemTemplate = tmpl;
    Frames(1);
    for (int round = 0; round < 2; ++round) {  // the second show reuses the rows
        shop->Show();
        ASSERT_EQ(shop->shopItems.size(), gc->ShopDatas().size());
        // Fixes the number of offers, so the line above cannot pass with two empty lists and index
        // 0 is valid.
        ASSERT_EQ(shop->shopItems.size(), 1u);
        EXPECT_EQ(shop->shopItems[0]->data.id, 1);
        EXPECT_TRUE(shop->shopItems[0]->isFree);
        EXPECT_FALSE(tmpl->activeSelf());
        shop->Hide();
    }
}

TEST_F(SmallWidgetsTest, AnImageShadowSitsBehindAtItsOffsetFollowsAndGoesWithTheImage) {
    Boot();
    eng::GameObject* parent = eng::W().FindByPath("UIRootCanvas");
    eng::GameObject* go = eng::W().CreateObject("Logo");
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->sizeDelta = {120, 80};
    auto* img = go->AddComponent<eng::Image>();
    img->sprite = "Art/ui/star_on";
    // Placed before the shadow component is added, so the first frame already has a position to
    // work from.
    go->transform()->SetLocalPosition({10, 20, 0});
    go->AddComponent<UGuiImageShadow>();
    Frames(1);
    eng::Transform* sh = parent->transform()->Find("Logo_shadow");
    ASSERT_NE(sh, nullptr);
    // Index 0 is behind the parent's other children too, not just behind the logo.
    EXPECT_EQ(sh->GetSiblingIndex(), 0);  // drawn first, behind
    auto* simg = sh->gameObject()->GetComponent<eng::Image>();
    EXPECT_EQ(simg->sprite, img->sprite);
    EXPECT_EQ(simg->color, (eng::Color{0, 0, 0, 0.3f}));
    EXPECT_EQ(sh->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta, rt->sizeDelta);
    // The offset is 3 to the right and 3 up from the image's 10, 20.
    EXPECT_EQ(sh->localPosition(), (eng::Vec3{13, 23, 0}));
    go->transform()->SetLocalPosition({-50, 0, 0});
    go->transform()->SetLocalScale({2, 2, 1});
    Frames(1);
    // The image is now at twice its size, but the offset stays 3 and 3: -50 becomes -47 and 0
    // becomes 3.
    EXPECT_EQ(sh->localPosition(), (eng::Vec3{-47, 3, 0}));
    EXPECT_EQ(sh->localScale(), (eng::Vec3{2, 2, 1}));
    // The shadow is a child of the canvas and not of the logo, so destroying the logo does not
    // take it along as a child would go; it has to be removed separately.
    eng::W().Destroy(go);
    Frames(2);
    EXPECT_EQ(parent->transform()->Find("Logo_shadow"), nullptr);
    EXPECT_EQ(Count("Script was destroyed"), 1);
}
