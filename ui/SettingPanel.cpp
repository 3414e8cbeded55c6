/*
 * Runs the settings screen and two kinds of language switch. SettingPanel sends presses to
 * SoundManager, the window service, Util or ProtocolPanel, and then redraws its images from the
 * state those report. ChannelProfile decides which buttons appear and where the document links
 * lead. LanguageBtn selects one fixed language, while ChangeLanguagePanel steps through a list.
 * Both language classes register for the language event while enabled and refresh from
 * Localization's current language when it arrives.
 */
#include "ui/SettingPanel.h"

#include "channels/ChannelProfile.h"
#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"
#include "foundation/SoundManager.h"
#include "foundation/UConst.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "shell/Main.h"
#include "ui/GamePanelUtil.h"
#include "ui/ProtocolPanel.h"
#include "ui/UIManager.h"

namespace {
using D = eng::Delegate<void()>;
// An unassigned button is skipped, so a scene may leave some of them out.
void Wire(const eng::Ref<eng::Button>& b, D d) {
    if (eng::Button* btn = b.get()) btn->onClick.AddListener(d);
}
void ShowButton(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* btn = b.get()) btn->gameObject()->SetActive(on);
}
// The name a language button shows: the localization's display name, and for a shipped language that
// has none there (it shows "......") its name in its own words.
std::string LanguageName(eng::SystemLanguage sl) {
    std::string name = Localization::GetLanguageShowName(sl);
    if (name == "......" && sl == eng::SystemLanguage::Spanish) return "Español";
    return name;
}
// With `create` false this gives null instead of making a manager. OnDisable uses that, so an
// object shut down after the manager does not bring a new one to life just to unregister.
VeskEvent::EventManager* Bus(bool create) {
    if (create) return VeskEvent::EventManager::Instance();
    return VeskEvent::EventManager::HasInstance() ? VeskEvent::EventManager::Instance() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- SettingPanel

void SettingPanel::Init() {
    BasePanelUI::Init();
    // Done at set-up, so the stored window mode takes effect without the panel being opened.
    ApplyStoredFullscreen();
}

// Besides wiring the handlers, this settles once which buttons exist for the player. The debug
// button is switched off, the chat and user agreement buttons follow the channel, and the
// fullscreen button needs a window that can switch.
void SettingPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    ShowButton(debugBtn, false);
    Wire(soundBtn, D::Make<&SettingPanel::OnSoundButton>(this));
    Wire(rateUsBtn, D::Make<&SettingPanel::OnRateUsButton>(this));
    Wire(biliBtn, D::Make<&SettingPanel::OnBiliButton>(this));
    Wire(qqBtn, D::Make<&SettingPanel::OnQQButton>(this));
    Wire(yinSiButton, D::Make<&SettingPanel::OnYinSiButton>(this));
    Wire(yongHuButton, D::Make<&SettingPanel::OnYongHuButton>(this));
    Wire(musicDownBtn, D::Make<&SettingPanel::OnMusicDown>(this));
    Wire(musicUpBtn, D::Make<&SettingPanel::OnMusicUp>(this));
    Wire(effectsDownBtn, D::Make<&SettingPanel::OnEffectsDown>(this));
    Wire(effectsUpBtn, D::Make<&SettingPanel::OnEffectsUp>(this));
    Wire(fullscreenBtn, D::Make<&SettingPanel::OnFullscreenButton>(this));
    const ChannelProfile& ch = ChannelProfile::Current();
    ShowButton(qqBtn, ch.qqButton);
    ShowButton(yongHuButton, ch.userAgreementButton);
    ShowButton(fullscreenBtn, eng::Services::Get().window().CanSwitch());
}

// Sound, volumes and window mode can change while the panel is closed, so all three displays are
// read anew at each showing.
void SettingPanel::Show() {
    BasePanelUI::Show();
    UpdateSoundImage();
    UpdateVolumeBars();
    UpdateFullscreenImage();
}

void SettingPanel::UpdateSoundImage() { gamepanels::ShowSoundState(soundOnImage.get(), soundOffImage.get()); }

// The stored volumes are used directly as fill fractions, so a volume of 0.3 fills three tenths of
// the bar. Without a SoundManager the bars keep their last state.
void SettingPanel::UpdateVolumeBars() {
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;
    if (eng::Image* i = musicBar.get()) i->SetFillAmount(sm->musicVolume);
    if (eng::Image* i = effectsBar.get()) i->SetFillAmount(sm->audioVolume);
}

// Asks the window itself rather than the stored preference, so the image shows the mode really in
// effect.
void SettingPanel::UpdateFullscreenImage() {
    bool on = eng::Services::Get().window().Fullscreen();
    if (eng::Image* i = fullscreenOnImage.get()) i->gameObject()->SetActive(on);
    if (eng::Image* i = fullscreenOffImage.get()) i->gameObject()->SetActive(!on);
}

void SettingPanel::OnSoundButton() {
    gamepanels::PlayClick();
    gamepanels::ToggleSound();
    UpdateSoundImage();
}

void SettingPanel::OnRateUsButton() {
    gamepanels::PlayClick();
    // A channel can turn the action off; the press then just plays the click.
    if (!ChannelProfile::Current().rateUsInSettings) return;
    if (Main* m = Main::HasInstance() ? Main::Instance() : nullptr) m->OpenCurGameOnMarket(false);
}

void SettingPanel::OnBiliButton() {
    gamepanels::PlayClick();
    Util::FollowBB();
}

void SettingPanel::OnQQButton() {
    gamepanels::PlayClick();
    Util::OpenURL(UrlConfig::Get(UrlConfig::QQGroup));
}

void SettingPanel::OnYinSiButton() {
    gamepanels::PlayClick();
    // The value is either the marker "document4399" or a key for UrlConfig. The marker opens the
    // document through ProtocolPanel, which holds that address; if no such panel is found, nothing
    // opens.
    const std::string& privacy = ChannelProfile::Current().settingsPrivacy;
    if (privacy != "document4399") Util::OpenURL(UrlConfig::Get(privacy));
    else if (ProtocolPanel* p = UIManager::FindPanel<ProtocolPanel>()) p->OpenYinSi4399();
}

void SettingPanel::OnYongHuButton() {
    gamepanels::PlayClick();
    // The channel chooses between the web page and the reader in the game; the latter goes through
    // ProtocolPanel and its address.
    if (!ChannelProfile::Current().userAgreementInGame) Util::OpenURL(UrlConfig::Get(UrlConfig::UserAgreementUrl));
    else if (ProtocolPanel* p = UIManager::FindPanel<ProtocolPanel>()) p->OpenYongHu();
}

// Shared by the four volume buttons, with `delta` carrying the direction. No limit is applied
// here: the result goes to SoundManager as it is, and the bars are redrawn from the volumes
// SoundManager then holds.
void SettingPanel::StepVolume(bool music, float delta) {
    gamepanels::PlayClick();
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;
    // Whole steps, so that ten presses always reach the end.
    auto stepped = [delta](float v) { return std::round((v + delta) / kVolumeStep) * kVolumeStep; };
    if (music) sm->SetMusicVolume(stepped(sm->musicVolume));
    else sm->SetAudioVolume(stepped(sm->audioVolume));
    UpdateVolumeBars();
}

void SettingPanel::OnFullscreenButton() {
    gamepanels::PlayClick();
    eng::WindowMode& w = eng::Services::Get().window();
    if (!w.CanSwitch()) return;
    w.SetFullscreen(!w.Fullscreen());
    // The mode is read back after the switch, so the preference records what the window reports,
    // not what was asked for.
    eng::Prefs::SetInt(kFullscreenKey, w.Fullscreen() ? 1 : 0);
    UpdateFullscreenImage();
}

// A missing key means that the player has not chosen yet, and the window then keeps the mode it
// started in.
void SettingPanel::ApplyStoredFullscreen() {
    eng::WindowMode& w = eng::Services::Get().window();
    if (w.CanSwitch() && eng::Prefs::HasKey(kFullscreenKey)) w.SetFullscreen(eng::Prefs::GetInt(kFullscreenKey, 0) == 1);
}

// ---------------------------------------------------------------- LanguageBtn

void LanguageBtn::Start() {
    if (eng::Text* t = languageText.get()) t->text = LanguageName(curSystemLanguage);
    Wire(languageBtn, D::Make<&LanguageBtn::OnLanguageBtnPress>(this));
    UpdateSelect();
}

// Paired with OnDisable: the same handler has to be removed there, or the bus would keep a pointer
// to a disabled or destroyed button.
void LanguageBtn::OnEnable() {
    if (auto* bus = Bus(true))
        bus->Register(UConst::Event_LanguageChanage, VeskEvent::EventHandler::Make<&LanguageBtn::OnLanguageChange>(this));
}

void LanguageBtn::OnDisable() {
    if (auto* bus = Bus(false))
        bus->UnRegister(UConst::Event_LanguageChanage, VeskEvent::EventHandler::Make<&LanguageBtn::OnLanguageChange>(this));
}

// The overlay is not touched here; Start and the language event are what refresh it.
void LanguageBtn::OnLanguageBtnPress() {
    gamepanels::PlayClick();
    if (Localization* l = Localization::Instance()) l->ChangeLanguage(curSystemLanguage);
}

void LanguageBtn::OnLanguageChange(const void*, const VeskEvent::Event&) { UpdateSelect(); }

// With selectHide off the overlay marks the button of the current language. With it on the test is
// reversed, and the overlay covers the buttons of the other languages.
void LanguageBtn::UpdateSelect() {
    bool current = Localization::CurrentLanguage() == curSystemLanguage;
    if (eng::Image* i = selectImage.get()) i->SetEnabled(current != selectHide);
}

// ---------------------------------------------------------------- ChangeLanguagePanel

namespace {
// The last entry of the list equal to the current language; 0 when none is.
int CurrentIndex(const std::vector<eng::SystemLanguage>& list) {
    int index = 0;
    const eng::SystemLanguage cur = Localization::CurrentLanguage();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == cur) index = int(i);
    return index;
}
}  // namespace

void ChangeLanguagePanel::Init() {
    // The index comes before the name, since UpdateLanguageName may show the list entry it points
    // to.
    curLanguageIndex = CurrentIndex(languageList);
    // Once, however often Init runs.
    if (eng::Button* b = languageBtn.get()) b->onClick.RemoveListener(D::Make<&ChangeLanguagePanel::OnLanguageBtnPress>(this));
    Wire(languageBtn, D::Make<&ChangeLanguagePanel::OnLanguageBtnPress>(this));
    UpdateLanguageName();
}

// Registered while enabled, so a change made elsewhere also reaches this chooser.
void ChangeLanguagePanel::OnEnable() {
    if (auto* bus = Bus(true))
        bus->Register(UConst::Event_LanguageChanage,
                      VeskEvent::EventHandler::Make<&ChangeLanguagePanel::OnLanguageChange>(this));
}

void ChangeLanguagePanel::OnDisable() {
    if (auto* bus = Bus(false))
        bus->UnRegister(UConst::Event_LanguageChanage,
                        VeskEvent::EventHandler::Make<&ChangeLanguagePanel::OnLanguageChange>(this));
}

void ChangeLanguagePanel::OnLanguageChange(const void*, const VeskEvent::Event&) {
    if (!changeNow) return;  // a chooser that waits for its confirmation keeps its pick
    // The index is found again, so the next press continues from the new language and not from the
    // old position.
    curLanguageIndex = CurrentIndex(languageList);
    UpdateLanguageName();
}

// Moves the pick as well as returning it, so each call steps on by one. In a list of three, index
// 2 goes back to 0. An empty list leaves the index alone and gives the current language.
eng::SystemLanguage ChangeLanguagePanel::GetNextLanguage() {
    if (languageList.empty()) return Localization::CurrentLanguage();
    curLanguageIndex = curLanguageIndex + 1 >= int(languageList.size()) ? 0 : curLanguageIndex + 1;
    return languageList[size_t(curLanguageIndex)];
}

void ChangeLanguagePanel::OnLanguageBtnPress() {
    gamepanels::PlayClick();
    // Taken before the changeNow test, so the pick moves on in both modes.
    eng::SystemLanguage next = GetNextLanguage();
    if (!changeNow) return;
    if (Localization* l = Localization::Instance()) {
        l->UpdateSystemLanguage(next);
        l->SetLanguage(next);
    }
    // Follows SetLanguage because the label reads the current language, and the event comes last
    // so that its listeners find the change complete.
    UpdateLanguageName();
    TriggerLanguageChangeEvent();
}

// Shows the language in use, or the pick when changeNow is off. An index outside the list, as with
// an empty one, falls back to the language in use.
void ChangeLanguagePanel::UpdateLanguageName() {
    eng::Text* t = languageNameText.get();
    if (!t) return;
    eng::SystemLanguage shown = Localization::CurrentLanguage();
    if (!changeNow && curLanguageIndex >= 0 && curLanguageIndex < int(languageList.size()))
        shown = languageList[size_t(curLanguageIndex)];
    t->text = LanguageName(shown);
}

// Notifies the listeners of this chooser's own event; the message on the shared bus is a separate
// step, BroadcastLanguageChange.
void ChangeLanguagePanel::TriggerLanguageChangeEvent() { languageChangeEvent.Invoke(); }

// Reaches the handlers that LanguageBtn and ChangeLanguagePanel register in OnEnable. The manager
// is created if there is none yet.
void ChangeLanguagePanel::BroadcastLanguageChange() {
    if (auto* bus = Bus(true)) bus->PushEvent(UConst::Event_LanguageChanage, nullptr, {});
}

TARVO_REGISTER(RegisterSettingPanel) {
    // The cast at Show picks the version without arguments, as the bare name could mean more than
    // one function.
    eng::TypeBuilder<SettingPanel>("SettingPanel")
        .Base<BasePanelUI>()
        .Doc("Settings: sound, volumes, fullscreen, rating, channel links, privacy and user agreement.")
        .Field("soundBtn", &SettingPanel::soundBtn)
        .Field("soundOnImage", &SettingPanel::soundOnImage)
        .Field("soundOffImage", &SettingPanel::soundOffImage)
        .Field("rateUsBtn", &SettingPanel::rateUsBtn)
        .Field("biliBtn", &SettingPanel::biliBtn)
        .Field("qqBtn", &SettingPanel::qqBtn)
        .Field("yinSiButton", &SettingPanel::yinSiButton)
        .Field("yongHuButton", &SettingPanel::yongHuButton)
        .Field("debugBtn", &SettingPanel::debugBtn)
        .Field("musicDownBtn", &SettingPanel::musicDownBtn)
        .Field("musicUpBtn", &SettingPanel::musicUpBtn)
        .Field("effectsDownBtn", &SettingPanel::effectsDownBtn)
        .Field("effectsUpBtn", &SettingPanel::effectsUpBtn)
        .Field("musicBar", &SettingPanel::musicBar)
        .Field("effectsBar", &SettingPanel::effectsBar)
        .Field("fullscreenBtn", &SettingPanel::fullscreenBtn)
        .Field("fullscreenOnImage", &SettingPanel::fullscreenOnImage)
        .Field("fullscreenOffImage", &SettingPanel::fullscreenOffImage)
        .Method<static_cast<void (SettingPanel::*)()>(&SettingPanel::Show)>("Show")
        .Method<&SettingPanel::UpdateSoundImage>("UpdateSoundImage");
    eng::TypeBuilder<LanguageBtn>("LanguageBtn")
        .Doc("Switches to one language; its overlay marks the current one.")
        .Field("languageBtn", &LanguageBtn::languageBtn)
        .Field("languageText", &LanguageBtn::languageText)
        .Field("selectImage", &LanguageBtn::selectImage)
        .Field("selectHide", &LanguageBtn::selectHide)
        .Field("curSystemLanguage", &LanguageBtn::curSystemLanguage);
    // The current index is not registered, because Init works it out from the list and the
    // language in use.
    eng::TypeBuilder<ChangeLanguagePanel>("ChangeLanguagePanel")
        .Doc("One button that cycles through a list of languages.")
        .Field("languageBtn", &ChangeLanguagePanel::languageBtn)
        .Field("languageNameText", &ChangeLanguagePanel::languageNameText)
        .Field("languageList", &ChangeLanguagePanel::languageList)
        .Field("changeNow", &ChangeLanguagePanel::changeNow)
        .Field("languageChangeEvent", &ChangeLanguagePanel::languageChangeEvent)
        .Method<&ChangeLanguagePanel::TriggerLanguageChangeEvent>("TriggerLanguageChangeEvent")
        .Method<&ChangeLanguagePanel::BroadcastLanguageChange>("BroadcastLanguageChange");
}
