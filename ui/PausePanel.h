#pragma once
// The pause menu: continue, replay, home and the sound switch. The level keeps simulating while it
// shows; the unit only takes control input in play.
#include "foundation/Events.h"
#include "ui/BasePanelUI.h"

namespace eng {
class Image;
}

class PausePanel : public BasePanelUI {
public:
    eng::Ref<eng::Button> continueButton, pauseCloseBtn;
    eng::Ref<eng::Button> replayButton;
    eng::Ref<eng::Button> homeButton;
    eng::Ref<eng::Button> soundButton;
    eng::Ref<eng::Image> soundOnImage, soundOffImage;
    VoidEvent EventOnHide;  // every time the panel hides, before it is hidden

    using BasePanelUI::Show;
    void Init() override;
    void BtnEvent() override;
    void Show() override;
    void Hide() override;
    void UpdateSoundImage();
    bool OnBack() override {
        OnContinueButton();
        return true;
    }

    void OnContinueButton();
    void OnSoundButton();
    void OnReplayButton();
    void OnHomeButton();
};
