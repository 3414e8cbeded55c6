// The one-time agreement before play and the in-game reader of the privacy policy and user agreement,
// in the real main scene.
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/UrlConfig.h"
#include "test_gamepanels_fixture.h"
#include "ui/GamePanelUtil.h"
#include "ui/PolicyPanel.h"
#include "ui/ProtocolPanel.h"
#include "ui/UIManager.h"

namespace {
// Both prefixes end in a slash, so W("Buttons/AgreeButton") gives the full path of that button
// inside the agreement window.
constexpr const char* kWin = "UIRootCanvas/ProtocolPanel/Root/Window/";
constexpr const char* kPolicy = "UIRootCanvas/PolicyPanel/Root/Window/";
}  // namespace

// Both panels are looked up by type at each use, since a test may boot several scenes and a kept
// pointer would outlive its own.
class ProtocolPanelTest : public GamePanelsTest {
protected:
    ProtocolPanel* Protocol() { return UIManager::FindPanel<ProtocolPanel>(); }
    PolicyPanel* Policy() { return UIManager::FindPanel<PolicyPanel>(); }
    std::string W(const std::string& c) { return kWin + c; }
    std::string P(const std::string& c) { return kPolicy + c; }
};

TEST_F(ProtocolPanelTest, AskedOnlyOnTheChannelsThatRequireItUntilThePlayerAgrees) {
    struct Case {
        EChannelType channel;
        bool asked;
    };
    for (const Case& c : {Case{EChannelType::GooglePlay, false}, Case{EChannelType::TapTap, false},
                          Case{EChannelType::AppleStore, false}, Case{EChannelType::HYKB, true},
                          Case{EChannelType::Game4399, true}}) {
        SCOPED_TRACE(int(c.channel));
        // The hook set at the end of the previous pass would still be there: after HYKB, the 4399
        // case would start as already agreed and never ask.
        before = nullptr;
        Boot(c.channel);
        ASSERT_NE(Protocol(), nullptr);
        EXPECT_EQ(Protocol()->IsShow(), c.asked);
        if (!c.asked) {
            // The result says whether the player is being asked: false here and after an earlier
            // agreement, true while the answer is open.
            EXPECT_FALSE(Protocol()->ShowProtocol(nullptr));
            EXPECT_FALSE(Protocol()->IsShow());
            TearDown();
            continue;
        }
        EXPECT_TRUE(UIManager::Back());  // Back is answered but does not let the player past
        EXPECT_TRUE(Protocol()->IsShow());
        int agreed = 0;
        // The panel is already up from the start of the game. Asking again must still take the new
        // callback, which the click then runs exactly once.
        EXPECT_TRUE(Protocol()->ShowProtocol([&agreed] { ++agreed; }));
        EXPECT_EQ(ClickSounds(W("Buttons/AgreeButton")), 1);
        EXPECT_EQ(agreed, 1);
        EXPECT_FALSE(Protocol()->IsShow());
        // The default is 0, so reading 1 shows that the click stored the answer.
        EXPECT_EQ(eng::Prefs::GetInt(ProtocolPanel::KEY_IS_SHOW, 0), 1);
        TearDown();

        // Remembered: the next start does not ask again.
        before = [] { eng::Prefs::SetInt(ProtocolPanel::KEY_IS_SHOW, 1); };
        // The answer comes from the hook and not from the click above, so this half tests only how
        // a stored key is read at start.
        Boot(c.channel);
        EXPECT_FALSE(Protocol()->IsShow());
        EXPECT_FALSE(Protocol()->ShowProtocol(nullptr));
        TearDown();
    }
}

TEST_F(ProtocolPanelTest, DecliningQuitsOnAndroidAndOtherwiseKeepsAsking) {
    for (auto [platform, quits] : {std::pair{eng::RuntimePlatform::Android, true},
                                   std::pair{eng::RuntimePlatform::DesktopHost, false}}) {
        SCOPED_TRACE(int(platform));
        Boot(EChannelType::HYKB);
        // Set after Boot, so the panel has to look at the platform when the button is clicked, not
        // when the scene starts.
        eng::Services::Get().platform = platform;
        EXPECT_EQ(ClickSounds(W("Buttons/RejectButton")), 1);
        EXPECT_EQ(eng::W().quitRequested(), quits);
        EXPECT_TRUE(Protocol()->IsShow());
        // HasKey and not GetInt, because a default of 0 would look the same as a stored 0. A
        // refusal must leave no key at all.
        EXPECT_FALSE(eng::Prefs::HasKey(ProtocolPanel::KEY_IS_SHOW));
        TearDown();
    }
}

TEST_F(ProtocolPanelTest, TheLinksOpenTheGamesOwnTextsWithTheirWebVersions) {
    struct Case {
        EChannelType channel;
        std::string link;
        const char* titleKey;
        const char* textKey;
        std::string web;  // empty: the privacy link does nothing on this channel
    };
    // The privacy policy has a separate web address for 4399, while the user agreement shares one
    // across both channels; the in-game text keys are the same for both.
    for (const Case& c : {Case{EChannelType::HYKB, "Links/YinSiButton", "ui_privacy", "policy_privacy_text", UrlConfig::Get(UrlConfig::PrivacyUrl)},
                          Case{EChannelType::Game4399, "Links/YinSiButton", "ui_privacy", "policy_privacy_text", UrlConfig::Get(UrlConfig::PrivacyUrl_4399)},
                          Case{EChannelType::HYKB, "Links/YongHuButton", "ui_user_agreement", "policy_agreement_text", UrlConfig::Get(UrlConfig::UserAgreementUrl)},
                          Case{EChannelType::Game4399, "Links/YongHuButton", "ui_user_agreement", "policy_agreement_text", UrlConfig::Get(UrlConfig::UserAgreementUrl)}}) {
        SCOPED_TRACE(int(c.channel));
        SCOPED_TRACE(c.link);
        Boot(c.channel, eng::SystemLanguage::Spanish);
        EXPECT_EQ(ClickSounds(W(c.link)), 1);
        ASSERT_TRUE(Policy()->IsShow());
        EXPECT_EQ(TextAt(P("Header/Title")), gamepanels::Loc(c.titleKey));
        const std::string body = TextAt(P("ScrollView/Viewport/Content/Body"));
        EXPECT_EQ(body, gamepanels::Loc(c.textKey));
        // Guards against a missing text: if the lookup fell back to something short such as the
        // key itself, both sides of the comparison above would still agree.
        EXPECT_GT(body.size(), 400u);
        EXPECT_TRUE(urls->opened.empty());  // read in the game first
        Click(P("WebButton"));
        EXPECT_EQ(urls->opened, std::vector<std::string>{c.web});
        // Back closes the reader, and the question is still there under it.
        EXPECT_TRUE(UIManager::Back());
        // One Back closes only the panel on top. The agreement below stays, as it does when Back
        // is pressed on it directly.
        EXPECT_FALSE(Policy()->IsShow());
        EXPECT_TRUE(Protocol()->IsShow());
        TearDown();
    }
}

TEST_F(ProtocolPanelTest, TheReaderScrollsALongTextFromItsTop) {
    Boot(EChannelType::HYKB, eng::SystemLanguage::English);
    Click(W("Links/YinSiButton"));
    eng::ScrollRect* s = eng::W().FindByPath(P("ScrollView"))->GetComponent<eng::ScrollRect>();
    ASSERT_NE(s, nullptr);
    auto* view = s->viewport.get();
    ASSERT_NE(view, nullptr);
    // With a view 400 high the content must exceed 600. A text that fitted would leave nothing to
    // scroll, and the position checks would prove little.
    EXPECT_GT(s->content->height(), view->height() * 1.5f);  // the whole text, taller than the view
    // The position runs from 1 at the top to 0 at the bottom.
    EXPECT_NEAR(s->verticalNormalizedPosition(), 1, 1e-3);
    // Left at the bottom on purpose: the same scroll view serves the second document, so opening
    // that one has to bring it back to the top.
    s->SetVerticalNormalizedPosition(0);
    Click(P("CloseBtn"));
    Click(W("Links/YongHuButton"));
    EXPECT_NEAR(s->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ProtocolPanelTest, SettingsOnGame4399OpenTheInGameTexts) {
    // 4399 asks for the agreement at start, so it is stored beforehand to keep that panel out of
    // the way of the start screen.
    before = [] { eng::Prefs::SetInt(ProtocolPanel::KEY_IS_SHOW, 1); };
    Boot(EChannelType::Game4399);
    Click(std::string(kStart) + "SettingButton");
    Click("UIRootCanvas/SettingPanel/Root/Window/Links/YinSiButton");
    ASSERT_TRUE(Policy()->IsShow());
    EXPECT_EQ(Policy()->shown, PolicyPanel::Document::Privacy);
    // Read from the panel itself, because the web button is not pressed in this test and no
    // address gets opened.
    EXPECT_EQ(Policy()->webUrl, UrlConfig::Get(UrlConfig::PrivacyUrl_4399));
    // Closed between the links, so that the next IsShow proves the second link opened the reader
    // and did not just find it still open.
    Click(P("CloseBtn"));
    Click("UIRootCanvas/SettingPanel/Root/Window/Links/YongHuButton");
    ASSERT_TRUE(Policy()->IsShow());
    EXPECT_EQ(Policy()->shown, PolicyPanel::Document::UserAgreement);
    // Checked after both links, so it covers the two of them: neither went to the browser.
    EXPECT_TRUE(urls->opened.empty());
}
