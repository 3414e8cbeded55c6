#pragma once
// Small panels: the rating prompt, the chat-group invitation and its scene button, the loading
// indicator and the play-time notice placeholder.
#include <string>

#include "ui/BasePanelUI.h"

namespace eng {
class Text;
}

class RateUsPanel : public BasePanelUI {
public:
    eng::Ref<eng::Button> rateButton;
    eng::Ref<eng::Text> contentText;

    using BasePanelUI::Show;
    void Show() override;
    void BtnEvent() override;
    void OnRateButton();
};

class JoinUsPanel : public BasePanelUI {
public:
    eng::Ref<eng::Button> buttonQQ;
    void BtnEvent() override;
    void OnQQButton();
};

// A scene button that opens the studio's chat group.
class JoinQQ : public eng::Component {
public:
    eng::Ref<eng::Button> btn;
    void Start() override;
    void OnPress();
};

class ImageFrameAnimation;

class LoadingPanel : public BasePanelUI {
public:
    eng::Ref<eng::Text> loadingTip;
    eng::Ref<ImageFrameAnimation> spinner;  // may be empty; turns while the panel shows
    using BasePanelUI::Show;
    // Shown on top with `tip`; hidden by whoever showed it.
    void Show(const std::string& tip);
    void Show() override;
    void Hide() override;
    // Only its owner hides it.
    bool OnBack() override { return true; }
};

// The healthy-play notice of the channels that ask for one: its text is the scene's, nothing of its own.
class FcmPanel : public BasePanelUI {};
