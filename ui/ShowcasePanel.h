#pragma once
// The style guide scene (`tarvo --scene Showcase`): every widget and style of the game side by side.
// The panel wires its demo buttons (message box, question, fly tips, pop-up), builds one button per
// sound and can queue three fly tips when it starts.
#include <string>
#include <vector>

#include "engine/platform/Services.h"
#include "foundation/SoundManager.h"
#include "ui/BasePanelUI.h"

class BasePanelV2;

class ShowcasePanel : public BasePanelUI {
public:
    eng::Ref<eng::Button> messageBtn;
    eng::Ref<eng::Button> questionBtn;
    eng::Ref<eng::Button> flyTipsBtn;
    eng::Ref<eng::Button> popBtn;
    eng::Ref<BasePanelV2> popPanel;
    eng::Ref<eng::GameObject> soundItemTemplate;  // a button with a "Label" text child
    eng::Ref<eng::GameObject> soundGrid;          // parent of the sound buttons
    bool tipsOnStart = true;

    void Init() override;
    void BtnEvent() override;
    void OnMessageBtn();
    void OnQuestionBtn();
    void OnFlyTipsBtn();
    void OnPopBtn();
    // Number of sound buttons built (one per SoundType member).
    int soundButtonCount() const { return soundButtons_; }

private:
    void QueueTips();
    int soundButtons_ = 0;
};

// Plays its sound when its button is pressed (music for the background tune).
class SoundButton : public eng::Component {
public:
    SoundType soundType = SoundType::UIButtonClick;
    void Play();
};

// A label showing texts of one language, whatever the current language is: the texts of `keys` from
// that language's table, or the display names of `displayNames`, joined by `separator`.
class LanguageSample : public eng::Component {
public:
    eng::SystemLanguage language = eng::SystemLanguage::English;
    std::vector<std::string> keys;
    std::vector<eng::SystemLanguage> displayNames;
    std::string separator = " · ";

    void Awake() override;
    // The text for a language's table ("Language/" + its file name); empty texts for missing keys.
    static std::string Compose(eng::SystemLanguage language, const std::vector<std::string>& keys, const std::string& separator);
};
