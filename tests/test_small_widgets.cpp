// Small widgets: the frame animation's timing and the small panels' links.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UrlConfig.h"
#include "test_gamepanels_fixture.h"
#include "ui/ImageFrameAnimation.h"
#include "ui/RateUsPanel.h"

class SmallWidgetsTest : public GamePanelsTest {};

TEST_F(SmallWidgetsTest, AFrameAnimationShowsEachSpriteForItsRateAndStartsOverUntilHidden) {
    Boot();
    eng::GameObject* go = eng::W().CreateObject("Frames");
    auto* img = go->AddComponent<eng::Image>();
    auto* a = go->AddComponent<ImageFrameAnimation>();
    a->imageUI = img;
    a->spriteList = {"f0", "f1", "f2", "f3"};
    a->rate = 0.09f;  // due within the third frame of 1/30 s
    img->SetEnabled(false);
    a->Show();
    EXPECT_TRUE(img->enabled());
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        seen.push_back(img->sprite);
        Frames(1);
    }
    // Each sprite stays three frames, in order, then the first again.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(seen[size_t(i)], a->spriteList[size_t((i / 3) % 4)]) << i;
    a->Hide();
    EXPECT_FALSE(img->enabled());
    const std::string last = img->sprite;
    Frames(10);
    EXPECT_EQ(img->sprite, last);  // no frame after Hide
}

TEST_F(SmallWidgetsTest, TheRatingAndGroupPanelsOpenTheirPages) {
    Boot(EChannelType::HYKB, eng::SystemLanguage::ChineseSimplified);
    eng::GameObject* go = eng::W().CreateObject("Panels");
    eng::GameObject* root = eng::W().CreateObject("Root");
    root->transform()->SetParent(go->transform(), false);
    auto* rate = go->AddComponent<RateUsPanel>();
    auto* join = go->AddComponent<JoinUsPanel>();
    rate->rootRect = root->AddComponent<eng::RectTransform>();
    join->rootRect = rate->rootRect;
    rate->rateButton = root->AddComponent<eng::Button>();
    rate->contentText = root->AddComponent<eng::Text>();
    eng::GameObject* qq = eng::W().CreateObject("QQ");
    qq->transform()->SetParent(root->transform(), false);
    join->buttonQQ = qq->AddComponent<eng::Button>();
    Frames(1);
    rate->Show();
    EXPECT_EQ(rate->contentText->text, "留下你的宝贵意见");
    rate->rateButton->Press();
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0], Main::Instance()->GetCurVeskGameData()->android_3839_URL);
    urls->opened.clear();
    join->buttonQQ->Press();
    EXPECT_EQ(urls->opened, std::vector<std::string>{UrlConfig::Get(UrlConfig::QQGroup)});
}
