// The cross-promotion slideshow, built on a small panel in the main scene: wrapping through the rows,
// the free-play label per row, and the one use of its button.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"
#include "test_gamepanels_fixture.h"
#include "ui/AdsPanel.h"
#include "ui/UIManager.h"

class AdsPanelTest : public GamePanelsTest {
protected:
    // A panel with its three buttons and the free-play label; its rows as given.
    AdsPanel* Make(std::vector<AdsPanelData> rows) {
        eng::GameObject* canvas = eng::W().FindByPath("UIRootCanvas");
        eng::GameObject* go = eng::W().CreateObject("AdsPanel");
        go->transform()->SetParent(canvas->transform(), false);
        go->AddComponent<eng::RectTransform>();
        eng::GameObject* root = eng::W().CreateObject("Root");
        root->transform()->SetParent(go->transform(), false);
        auto* p = go->AddComponent<AdsPanel>();
        p->rootRect = root->AddComponent<eng::RectTransform>();
        auto button = [&](const char* name) {
            eng::GameObject* b = eng::W().CreateObject(name);
            b->transform()->SetParent(root->transform(), false);
            b->AddComponent<eng::RectTransform>();
            return b->AddComponent<eng::Button>();
        };
        p->leftButton = button("Left");
        p->rightButton = button("Right");
        p->freePlayButton = button("Free");
        p->freeButtonText = p->freePlayButton->gameObject()->AddComponent<eng::Text>();
        root->SetActive(false);
        Frames(1);  // starts: wires the buttons and takes the UI manager's rows
        taken = p->data;
        p->data = std::move(rows);
        return p;
    }
    std::vector<AdsPanelData> taken;  // the rows the panel took when it started
};

TEST_F(AdsPanelTest, TheShippedRowsAreTheUIManagersAndNextAndPreviousWrap) {
    Boot(EChannelType::HYKB);
    const auto& shipped = UIManager::Instance()->adsDataArray;
    AdsPanel* p = Make({});
    ASSERT_EQ(taken.size(), shipped.size());
    for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].url, shipped[i].url) << i;
    p->ShowAds();
    EXPECT_FALSE(p->IsShow());  // nothing to show
    p->data.assign(shipped.begin(), shipped.end());
    p->ShowAds();
    ASSERT_TRUE(p->IsShow());
    p->UpdateBackground(0);
    const struct {
        void (AdsPanel::*step)();
        int index;
        const char* label;
    } steps[] = {{&AdsPanel::ShowNext, 1, "加群"},     {&AdsPanel::ShowNext, 0, "免费玩"},
                 {&AdsPanel::ShowPrevious, 1, "加群"}, {&AdsPanel::ShowPrevious, 0, "免费玩"}};
    for (auto& s : steps) {
        (p->*s.step)();
        EXPECT_EQ(p->curIndex, s.index);
        EXPECT_EQ(p->freeButtonText->text, s.label);
    }
    p->UpdateBackground(2);  // outside: nothing changes
    EXPECT_EQ(p->curIndex, 0);
}

TEST_F(AdsPanelTest, TheFreePlayButtonOpensTheShownRowOnceAndTheSlideshowIsGone) {
    struct Case {
        AdsPanelData row;
        std::string opened;
    };
    for (const Case& c :
         {Case{AdsPanelData(ETipType::OPEN_URL, EGameType::None, "com.x", "https://a.example/page", "a"), "https://a.example/page"},
          Case{AdsPanelData(ETipType::QUN, EGameType::None, "", "https://a.example/group", "b"), "https://a.example/group"},
          Case{AdsPanelData(ETipType::APP_STORE, EGameType::None, "com.tarvo.other", "https://a.example/unused", "c"),
               Util::MarketDetailsUrl("com.tarvo.other")}}) {
        SCOPED_TRACE(c.opened);
        Boot(EChannelType::HYKB);
        AdsPanel* p = Make({c.row});
        EXPECT_EQ(c.row.imagePath.rfind("UI/Art/AdsImage/", 0), 0u);
        p->ShowAds();
        eng::Ref<AdsPanel> ref = p;
        p->freePlayButton->Press();
        Frames(1);
        EXPECT_EQ(urls->opened, std::vector<std::string>{c.opened});
        EXPECT_EQ(ref.get(), nullptr);  // destroyed: at most once per run
        TearDown();
    }
}
