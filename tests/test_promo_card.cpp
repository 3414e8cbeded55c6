// The cross-promotion card on the result panel and the single-title button, in the real main scene
// with the shipped catalogue.
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "test_gamepanels_fixture.h"
#include "ui/ResultPanel.h"
#include "ui/VeskGameItem.h"

namespace {
constexpr const char* kCard = "UIRootCanvas/ResultPanel/Root/VeskGameItem";
}  // namespace

// Tests find the card anew after every Boot, because a pointer from an earlier case would belong
// to a scene already torn down.
class PromoCardTest : public GamePanelsTest {
protected:
    // Gives null both when the path leads nowhere and when the object lacks the component, so
    // callers assert on it before use.
    VeskGameItem* Card() {
        eng::GameObject* g = eng::W().FindByPath(kCard);
        return g ? g->GetComponent<VeskGameItem>() : nullptr;
    }
    Main* TheMain() { return Main::Instance(); }
};

TEST_F(PromoCardTest, ShownAfterEvenLevelsOnTheChannelsThatAdvertise) {
    struct Case {
        EChannelType channel;
        int level;
        bool shown;
    };
    // HYKB appears with levels 2 and 1, so there only the level decides; Google Play and 4399 use
    // level 2, so there only the channel does.
    for (const Case& c : {Case{EChannelType::HYKB, 2, true}, Case{EChannelType::TapTap, 102, true},
                          Case{EChannelType::HYKB, 1, false}, Case{EChannelType::GooglePlay, 2, false},
                          Case{EChannelType::Game4399, 2, false}}) {
        SCOPED_TRACE(int(c.channel));
        SCOPED_TRACE(c.level);
        Boot(c.channel);
        Play(c.level);
        End(true);
        // Without this check, a panel that failed to open could pass the cases that expect no
        // card.
        ASSERT_TRUE(gc->resultPanel->IsShow());
        EXPECT_EQ(Active(kCard), c.shown);
        if (c.shown) {
            VeskGameItem* card = Card();
            ASSERT_NE(card, nullptr);
            EXPECT_NE(card->data.gameType, TheMain()->gameType);  // another game of the studio
            EXPECT_NE(TheMain()->GetVeskGameData(card->data.gameType), nullptr);
            EXPECT_EQ(card->icon->sprite, "UI/Art/ICON/" + card->data.iconName);
            EXPECT_FALSE(TextAt(std::string(kCard) + "/Name").empty());
        }
        // Every case needs its own scene. GoogleTest calls TearDown once more after the body, so
        // the fixture must stand a repeated call.
        TearDown();
    }
}

TEST_F(PromoCardTest, TheCardSpeaksThePlayersLanguageAndOpensTheGamesStorePage) {
    struct Case {
        eng::SystemLanguage language;
        bool chinese;
        const char* tag;
    };
    for (const Case& c : {Case{eng::SystemLanguage::ChineseSimplified, true, "广告"},
                          Case{eng::SystemLanguage::ChineseTraditional, true, "广告"},
                          Case{eng::SystemLanguage::English, false, "AD"}, Case{eng::SystemLanguage::Spanish, false, "AD"}}) {
        SCOPED_TRACE(int(c.language));
        Boot(EChannelType::HYKB, c.language);
        VeskGameItem* card = Card();
        ASSERT_NE(card, nullptr);
        const VeskGameData* game = nullptr;
        // Without a break the last match wins. The two names must differ, or the checks below
        // could not tell which language the card used.
        for (const VeskGameData& d : TheMain()->veskGameDataList)
            if (d.gameType != TheMain()->gameType && !d.name.empty() && d.name != d.nameEn) game = &d;
        ASSERT_NE(game, nullptr);
        // Fills the card directly, so the expected texts don't depend on which game the panel
        // would pick.
        card->Init(game);
        EXPECT_EQ(TextAt(std::string(kCard) + "/Name"), c.chinese ? game->name : game->nameEn);
        EXPECT_EQ(TextAt(std::string(kCard) + "/Introduce"), c.chinese ? game->introduce : game->introduceEn);
        EXPECT_EQ(TextAt(std::string(kCard) + "/AdTag/Label"), c.tag);
        urls->opened.clear();
        card->OnPress();
        EXPECT_EQ(urls->opened, std::vector<std::string>{game->android_3839_URL});
        TearDown();
    }
}

TEST_F(PromoCardTest, AGameWithoutAnIconHidesTheCard) {
    Boot(EChannelType::HYKB);
    VeskGameItem* card = Card();
    ASSERT_NE(card, nullptr);
    // Switched on first, so that it is Init that has to switch it off.
    card->gameObject()->SetActive(true);
    // A copy, so the bad icon name stays out of the catalogue.
    VeskGameData game = TheMain()->veskGameDataList.front();
    game.iconName = "no_such_icon";
    card->Init(&game);
    EXPECT_FALSE(Active(kCard));
    EXPECT_EQ(card->icon->sprite, "");
}

TEST_F(PromoCardTest, TheTitleButtonShowsOnlyForACatalogueTitle) {
    Boot(EChannelType::HYKB);
    const VeskGameData& known = TheMain()->veskGameDataList.back();
    for (auto [type, shown] : {std::pair{known.gameType, true}, std::pair{EGameType::None, false}}) {
        SCOPED_TRACE(int(type));
        eng::GameObject* go = eng::W().CreateObject("TitleButton");
        go->AddComponent<eng::Image>();
        auto* b = go->AddComponent<eng::Button>();
        auto* label = go->AddComponent<eng::Text>();
        auto* vb = go->AddComponent<VeskGameButton>();
        // The fields are filled before the frame runs, and the checks look at what the component
        // made of them after it.
        vb->gameType = type;
        vb->gameBtn = b;
        vb->nameText = label;
        vb->gameIcon = go->GetComponent<eng::Image>();
        Frames(1);
        EXPECT_EQ(go->activeSelf(), shown);
        if (!shown) continue;
        // Boot got no language here, and the expected title is the field the card uses for
        // Chinese.
        EXPECT_EQ(label->text, known.name);
        // Cleared so that the comparison covers this press alone: one address, opened once.
        urls->opened.clear();
        b->Press();
        EXPECT_EQ(urls->opened, std::vector<std::string>{known.android_3839_URL});
    }
}
