#pragma once
// The mark over a running demonstration: a banner that says so and a skip button. The player's input
// is held back meanwhile, so a tap on the skip button is found by position (SkipAt).
#include "ui/BasePanelUI.h"

class DemoPanel : public BasePanelUI {
public:
    eng::Ref<eng::Button> skipButton;

    void BtnEvent() override;
    // Back skips the demonstration.
    bool OnBack() override;
    void OnSkipButton();
    // True when the screen point is on the skip button.
    bool SkipAt(eng::Vec2 screen) const;
};
