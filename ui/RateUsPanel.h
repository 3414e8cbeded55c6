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

class LoadingPanel : public BasePanelUI {
public:
    eng::Ref<eng::Text> loadingTip;
    using BasePanelUI::Show;
    // Shown on top with `tip`; hidden by whoever showed it.
    void Show(const std::string& tip);
    // Only its owner hides it.
    bool OnBack() override { return true; }
};

// The play-time notice of the channels that have one: nothing of its own.
class FcmPanel : public BasePanelUI {};
