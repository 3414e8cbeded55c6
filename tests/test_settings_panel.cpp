// The settings screen in the real main scene: the sound switch, volumes, fullscreen, the links per
// channel, the language buttons and the cycling language button.
#include "engine/ui/Image.h"
#include "foundation/Localization.h"
#include "foundation/UrlConfig.h"
#include "test_gamepanels_fixture.h"
#include "ui/SettingPanel.h"
#include "ui/UIManager.h"

namespace {
// Boots the real main scene, opens the settings from the start panel and presses buttons by their
// scene path. Each test calls Boot and then Open, and checks the outcome in three places: the live
// managers, the stored Prefs and what the panel displays. Tests that need a second session call
// TearDown themselves and boot again, with the before hook preparing services or stored values
// ahead of the start.
constexpr const char* kWin = "UIRootCanvas/SettingPanel/Root/Window/";
constexpr const char* kSettingBtn = "UIRootCanvas/StartPanel/Root/StartRoot/SettingButton";

// A window that can switch, as the desktop's does.
class FakeWindow : public eng::WindowMode {
public:
    bool CanSwitch() const override { return true; }
    bool Fullscreen() const override { return on; }
    void SetFullscreen(bool v) override {
        on = v;
        // Counts calls, not changes, so a test can tell a setting applied once at start from one
        // applied repeatedly.
        ++switches;
    }
    bool on = false;
    int switches = 0;
};
}  // namespace

class SettingPanelTest : public GamePanelsTest {
protected:
    // Needs a booted game, since it clicks the start panel's button. A failed ASSERT leaves just
    // this helper, with panel possibly null, and the calling test runs on.
    void Open() {
        Click(kSettingBtn);
        panel = UIManager::FindPanel<SettingPanel>();
        ASSERT_TRUE(panel && panel->IsShow());
    }
    std::string W(const std::string& child) { return kWin + child; }
    // Gives null when either the object or its Image is absent; the callers below use the result
    // without checking.
    eng::Image* ImageAt(const std::string& path) {
        eng::GameObject* g = eng::W().FindByPath(path);
        return g ? g->GetComponent<eng::Image>() : nullptr;
    }
    eng::SystemLanguage Current() { return Localization::CurrentLanguage(); }
    SettingPanel* panel = nullptr;
};

TEST_F(SettingPanelTest, LinksFollowTheChannel) {
    struct Case {
        EChannelType channel;
        bool qqAndAgreementShown;
        std::string privacy, agreement;  // addresses opened; empty: nothing opens
        bool rateOpens;
    };
    // Google Play has its own privacy address and shows neither the agreement nor the QQ button.
    // Game4399 shows both, yet its privacy, agreement and rating buttons open nothing.
    for (const Case& c : {Case{EChannelType::GooglePlay, false, UrlConfig::Get(UrlConfig::PrivacyUrl_Google), "", true},
                          Case{EChannelType::HYKB, true, UrlConfig::Get(UrlConfig::PrivacyUrl), UrlConfig::Get(UrlConfig::UserAgreementUrl), true},
                          Case{EChannelType::AppleStore, true, UrlConfig::Get(UrlConfig::PrivacyUrl), UrlConfig::Get(UrlConfig::UserAgreementUrl), true},
                          Case{EChannelType::Game4399, true, "", "", false}}) {
        SCOPED_TRACE(int(c.channel));
        Boot(c.channel);
        Open();
        EXPECT_EQ(Active(W("Links/QQBtn")), c.qqAndAgreementShown);
        EXPECT_EQ(Active(W("Links/YongHuButton")), c.qqAndAgreementShown);
        EXPECT_FALSE(Active(W("Links/DebugBtn")));
        EXPECT_FALSE(Active(W("FullscreenBtn")));  // headless: no window to switch
        EXPECT_EQ(ClickSounds(W("Links/YinSiButton")), 1);
        if (c.qqAndAgreementShown) EXPECT_EQ(ClickSounds(W("Links/YongHuButton")), 1);
        std::vector<std::string> expected;
        if (!c.privacy.empty()) expected.push_back(c.privacy);
        if (!c.agreement.empty()) expected.push_back(c.agreement);
        // The list is compared in click order, privacy first and agreement second. For Google Play
        // it holds one entry, for Game4399 none.
        EXPECT_EQ(urls->opened, expected);
        // Cleared so that the size checked next counts the rating button's address alone.
        urls->opened.clear();
        Click(W("Links/RateUsBtn"));
        EXPECT_EQ(urls->opened.size(), c.rateOpens ? 1u : 0u);
        if (c.qqAndAgreementShown) {
            urls->opened.clear();
            Click(W("Links/QQBtn"));
            EXPECT_EQ(urls->opened, std::vector<std::string>{UrlConfig::Get(UrlConfig::QQGroup)});
        }
        // Ends this channel's session so the next Boot starts anew. The framework calls TearDown
        // once more after the last pass, so it has to bear a second call.
        TearDown();
    }
}

TEST_F(SettingPanelTest, SoundAndLanguageSurviveARestart) {
    Boot();
    Open();
    EXPECT_TRUE(Active(W("SoundBtn/SoundOn")));
    Click(W("SoundBtn"));
    EXPECT_FALSE(SoundManager::Instance()->SoundOpen());
    EXPECT_FALSE(SoundManager::Instance()->MusicOpen());
    EXPECT_TRUE(Active(W("SoundBtn/SoundOff")));
    EXPECT_FALSE(Active(W("SoundBtn/SoundOn")));
    Click(W("Languages/Spanish"));
    EXPECT_EQ(Current(), eng::SystemLanguage::Spanish);
    // Every visible label is retitled at once, on this panel and on the start panel under it.
    EXPECT_EQ(TextAt(W("Header/Title")), "Ajustes");
    EXPECT_EQ(TextAt(W("LanguageCycle/Label")), "Español");
    EXPECT_EQ(TextAt(std::string(kStart) + "ButtonBar/AnalysisButton/Caption"), "Estadísticas");
    // The stored values are copied out while the first session still runs, then handed to the
    // second one below.
    const std::string lang = eng::Prefs::GetString("systemLanguage", "");
    const int sound = eng::Prefs::GetInt("SoundVesk", 0), music = eng::Prefs::GetInt("MusicKey", 0);
    TearDown();

    // The lambda refers to the locals above, so it must run while this test is still in scope; the
    // Boot that follows does that. The second session then starts from exactly what the first one
    // stored.
    before = [&] {
        eng::Prefs::SetString("systemLanguage", lang);
        eng::Prefs::SetInt("SoundVesk", sound);
        eng::Prefs::SetInt("MusicKey", music);
    };
    Boot();
    EXPECT_EQ(Current(), eng::SystemLanguage::Spanish);
    EXPECT_FALSE(SoundManager::Instance()->SoundOpen());
    Open();
    EXPECT_TRUE(Active(W("SoundBtn/SoundOff")));
    Click(W("Languages/Chinese"));
    // The sound was restored as off, so this one press turns it on again, and the stored value
    // must follow.
    Click(W("SoundBtn"));
    EXPECT_EQ(Current(), eng::SystemLanguage::Chinese);
    EXPECT_EQ(eng::Prefs::GetString("systemLanguage", ""), "Chinese");
    EXPECT_EQ(TextAt(W("Header/Title")), "设置");
    EXPECT_TRUE(SoundManager::Instance()->SoundOpen());
    EXPECT_EQ(eng::Prefs::GetInt("SoundVesk", 0), SoundManager::SOUND_OPEN);
}

TEST_F(SettingPanelTest, TheOverlayMarksTheCurrentLanguageEitherWay) {
    Boot();
    Open();
    auto overlay = [this](const char* b) { return ImageAt(W(std::string("Languages/") + b + "/Select"))->enabled(); };
    // Default: the overlay covers every button but the current language's.
    EXPECT_FALSE(overlay("English"));
    EXPECT_TRUE(overlay("Spanish"));
    EXPECT_TRUE(overlay("Chinese"));
    auto* spanish = eng::W().FindByPath(W("Languages/Spanish"))->GetComponent<LanguageBtn>();
    // Flips the rule for the Spanish button alone: its overlay now shows when Spanish is current
    // and hides otherwise. English keeps the default, so after the switch to Spanish both overlays
    // are on, for opposite reasons.
    spanish->selectHide = false;
    Click(W("Languages/English"));  // the language already current: the buttons still refresh
    EXPECT_EQ(Current(), eng::SystemLanguage::English);
    EXPECT_FALSE(overlay("Spanish"));
    Click(W("Languages/Spanish"));
    EXPECT_TRUE(overlay("Spanish"));
    EXPECT_TRUE(overlay("English"));
}

// With four languages and English at index 2, the first press goes to Spanish at 3 and the second
// wraps to Chinese at 0.
TEST_F(SettingPanelTest, TheCyclingButtonWrapsAndWaitsWhenNotChangingAtOnce) {
    Boot();
    Open();
    auto* cycle = eng::W().FindByPath(W("LanguageCycle"))->GetComponent<ChangeLanguagePanel>();
    ASSERT_EQ(cycle->languageList.size(), 4u);
    EXPECT_EQ(cycle->curLanguageIndex, 2);  // English
    Click(W("LanguageCycle"));
    EXPECT_EQ(Current(), eng::SystemLanguage::Spanish);
    EXPECT_EQ(TextAt(W("LanguageCycle/Label")), "Español");
    EXPECT_EQ(TextAt(W("Header/Title")), "Ajustes");  // the scene wires the refresh to the event
    Click(W("LanguageCycle"));
    EXPECT_EQ(cycle->curLanguageIndex, 0);
    EXPECT_EQ(Current(), eng::SystemLanguage::Chinese);
    // Three languages with the current one last: one press wraps to the first.
    cycle->languageList = {eng::SystemLanguage::English, eng::SystemLanguage::Spanish, eng::SystemLanguage::Chinese};
    // Init looks up the current language in the new list. Chinese is now last, so the index
    // becomes 2 and the next press has to wrap.
    cycle->Init();
    EXPECT_EQ(cycle->curLanguageIndex, 2);
    cycle->changeNow = false;
    // With changeNow off a press moves just the index: it reaches 0, which is English, while the
    // language stays Chinese and the label keeps its text.
    const std::string label = TextAt(W("LanguageCycle/Label"));
    Click(W("LanguageCycle"));
    EXPECT_EQ(cycle->curLanguageIndex, 0);
    EXPECT_EQ(Current(), eng::SystemLanguage::Chinese);  // nothing switches until confirmed
    EXPECT_EQ(TextAt(W("LanguageCycle/Label")), label);
}

// One press moves a volume by 0.1. Three presses down from 1 give 0.7, twelve stop at 0 after the
// tenth, and pressing up at 1 stays at 1.
TEST_F(SettingPanelTest, VolumesStepClampAndAreStored) {
    struct Case {
        const char* button;
        int presses;
        float music, effects;
    };
    for (Case c : {Case{"MusicDownBtn", 3, 0.7f, 1}, Case{"MusicDownBtn", 12, 0, 1}, Case{"EffectsDownBtn", 4, 1, 0.6f},
                   Case{"EffectsUpBtn", 2, 1, 1}}) {
        SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses));
        Boot();
        Open();
        SoundManager* sm = SoundManager::Instance();
        // The clip's own factor is kept apart from the user's volume; the channel must play at
        // their product, so at music 0.7 it plays at 0.7 times this value.
        const float clip = sm->musicClipVolume;
        for (int i = 0; i < c.presses; ++i) Click(W(c.button));
        EXPECT_NEAR(sm->musicVolume, c.music, 1e-5);
        EXPECT_NEAR(sm->audioVolume, c.effects, 1e-5);
        // The default of -1 lies outside the volume range, so a value that was never stored fails
        // the check. The tolerance absorbs the rounding of repeated 0.1 steps.
        EXPECT_NEAR(eng::Prefs::GetFloat("musicVolume", -1), c.music, 1e-5);
        EXPECT_NEAR(eng::Prefs::GetFloat("audioVolume", -1), c.effects, 1e-5);
        EXPECT_NEAR(ImageAt(W("MusicBar/Fill"))->fillAmount, c.music, 1e-5);
        EXPECT_NEAR(ImageAt(W("EffectsBar/Fill"))->fillAmount, c.effects, 1e-5);
        if (eng::AudioSource* m = sm->musicChannel.get()) EXPECT_NEAR(m->volume, c.music * clip, 1e-5);
        TearDown();
    }
    // Up again from silence.
    Boot();
    Open();
    // Ten presses reach exactly the lower end, so the single press up must give 0.1; a volume that
    // had run below zero would end lower.
    for (int i = 0; i < 10; ++i) Click(W("MusicDownBtn"));
    Click(W("MusicUpBtn"));
    EXPECT_NEAR(SoundManager::Instance()->musicVolume, 0.1f, 1e-5);
}

TEST_F(SettingPanelTest, FullscreenSwitchesWhereTheWindowCanAndIsKept) {
    auto* fake = new FakeWindow;
    // Services takes ownership here and the test keeps a plain pointer to look inside. The hook
    // may run once per window, since a second run would give the same object two owners.
    before = [fake] { eng::Services::Get().SetWindowMode(std::unique_ptr<eng::WindowMode>(fake)); };
    Boot();
    Open();
    ASSERT_TRUE(Active(W("FullscreenBtn")));
    EXPECT_TRUE(Active(W("FullscreenBtn/Off")));
    Click(W("FullscreenBtn"));
    EXPECT_TRUE(fake->on);
    EXPECT_TRUE(Active(W("FullscreenBtn/On")));
    EXPECT_EQ(eng::Prefs::GetInt(SettingPanel::kFullscreenKey, 0), 1);
    TearDown();

    // A new window starts with on false and no switches, so full screen here can come from the
    // stored 1 alone.
    auto* next = new FakeWindow;
    before = [next] {
        eng::Services::Get().SetWindowMode(std::unique_ptr<eng::WindowMode>(next));
        eng::Prefs::SetInt(SettingPanel::kFullscreenKey, 1);
    };
    Boot();
    EXPECT_TRUE(next->on);  // the stored choice applies at start
    EXPECT_EQ(next->switches, 1);
}

// Escape is held for one frame and then released, so the press is seen once and does not carry
// over into later tests.
TEST_F(SettingPanelTest, BackClosesTheSettings) {
    Boot();
    Open();
    eng::Input::SetKey(eng::Key::Escape, true);
    Frames(1);
    eng::Input::SetKey(eng::Key::Escape, false);
    EXPECT_FALSE(panel->IsShow());
    EXPECT_TRUE(Active(std::string(kStart)));
}
