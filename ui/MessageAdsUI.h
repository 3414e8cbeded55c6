#pragma once
// The message-style promotion panels: a plain one, and one that sits at `fromPos` with a position
// tween towards `toPos` set up for whoever slides it in.
#include "engine/core/Math.h"
#include "ui/BasePanelUI.h"

namespace eng {
class TweenPosition;
}

class MessageAdsUI : public BasePanelUI {};

class MessageAdsTweenUI : public BasePanelUI {
public:
    eng::Vec3 fromPos, toPos;
    eng::Ref<eng::Button> adsBtn;
    eng::Ref<eng::TweenPosition> tweenPosition;

    // Wires the button, puts the panel at fromPos and the tween from fromPos to toPos, switched off.
    void Init() override;
    void OnAdsBtnClick() {}  // the card inside opens the promoted game itself
};
