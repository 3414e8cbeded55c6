#pragma once
// One fly tip on screen: a short message on a background that drifts along `tweenPos` and hides
// itself after its time. UIManager copies the scene's template for each tip on screen and reuses them.
#include <string>

#include "ui/BasePanelUI.h"

namespace eng {
class Image;
class Text;
class TweenPosition;
}  // namespace eng

class MessageTipUI : public BasePanelUI {
public:
    eng::Ref<eng::Image> bgImage;
    eng::Ref<eng::Text> content;
    eng::Ref<eng::TweenPosition> tweenPos;  // set up in the scene

    // Restarts the drift over `_hideTime` seconds, shows the tip and hides it after `_hideTime`.
    void ShowTip(const std::string& tip, BtnEventCallBack onHideCallBack, float _hideTime);
    bool OnStack() const override { return false; }
};

// One queued fly tip.
struct FlyTipData {
    std::string tip;
    float duration = 0;  // seconds on screen
    FlyTipData(std::string _tip, float dur) : tip(std::move(_tip)), duration(dur) {}
};
