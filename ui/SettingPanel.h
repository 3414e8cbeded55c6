#pragma once
// The settings screen: the sound switch, music and effects volumes, fullscreen (desktop), the store
// rating, the studio's video channel and chat group, the privacy policy and the user agreement.
// The language buttons (LanguageBtn, ChangeLanguagePanel) are placed on it in the scene.
#include <string>
#include <vector>

#include "engine/platform/Services.h"
#include "foundation/Events.h"
#include "foundation/EventManager.h"
#include "ui/BasePanelUI.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class SettingPanel : public BasePanelUI {
public:
    static constexpr float kVolumeStep = 0.1f;
    static constexpr const char* kFullscreenKey = "fullscreen";

    eng::Ref<eng::Button> soundBtn;
    eng::Ref<eng::Image> soundOnImage, soundOffImage;
    eng::Ref<eng::Button> rateUsBtn, biliBtn, qqBtn, yinSiButton, yongHuButton, debugBtn;
    // Volumes: a bar (a horizontally filled image) between a down and an up button.
    eng::Ref<eng::Button> musicDownBtn, musicUpBtn, effectsDownBtn, effectsUpBtn;
    eng::Ref<eng::Image> musicBar, effectsBar;
    // Fullscreen: shown only where the window can switch.
    eng::Ref<eng::Button> fullscreenBtn;
    eng::Ref<eng::Image> fullscreenOnImage, fullscreenOffImage;

    using BasePanelUI::Show;
    void Init() override;
    void BtnEvent() override;
    void Show() override;
    void UpdateSoundImage();
    void UpdateVolumeBars();
    void UpdateFullscreenImage();

    void OnSoundButton();
    void OnRateUsButton();
    void OnBiliButton();
    void OnQQButton();
    void OnYinSiButton();
    void OnYongHuButton();
    void OnMusicDown() { StepVolume(true, -kVolumeStep); }
    void OnMusicUp() { StepVolume(true, kVolumeStep); }
    void OnEffectsDown() { StepVolume(false, -kVolumeStep); }
    void OnEffectsUp() { StepVolume(false, kVolumeStep); }
    void OnFullscreenButton();

    // Applies the stored fullscreen choice where the window can switch.
    static void ApplyStoredFullscreen();

private:
    void StepVolume(bool music, float delta);
};

// One button per language: switches to its language and marks the current one.
class LanguageBtn : public eng::Component {
public:
    eng::Ref<eng::Button> languageBtn;
    eng::Ref<eng::Text> languageText;
    eng::Ref<eng::Image> selectImage;
    bool selectHide = true;  // true: the overlay covers the buttons of the other languages
    eng::SystemLanguage curSystemLanguage = eng::SystemLanguage::English;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLanguageBtnPress();
    void OnLanguageChange(const void* sender, const VeskEvent::Event& e);
    void UpdateSelect();
};

// A single button that cycles through `languageList`.
class ChangeLanguagePanel : public eng::Component {
public:
    eng::Ref<eng::Button> languageBtn;
    eng::Ref<eng::Text> languageNameText;
    std::vector<eng::SystemLanguage> languageList;
    int curLanguageIndex = 0;
    bool changeNow = true;
    VoidEvent languageChangeEvent;  // after a switch; the scene wires the text refresh to it

    void Start() override { Init(); }
    // While enabled, a language changed elsewhere moves the chooser to it.
    void OnEnable() override;
    void OnDisable() override;
    void OnLanguageChange(const void* sender, const VeskEvent::Event& e);
    void Init();
    void OnLanguageBtnPress();
    eng::SystemLanguage GetNextLanguage();
    void UpdateLanguageName();
    void TriggerLanguageChangeEvent();
    // Tells every registered text that the language changed (for wiring to languageChangeEvent).
    void BroadcastLanguageChange();
};
