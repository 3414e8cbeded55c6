/*
 * Shows one tip for a set time, with the drift and the hide timer both running for _hideTime.
 */
#include "ui/MessageTipUI.h"

#include "engine/reflect/Register.h"
#include "engine/tween/UITween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void MessageTipUI::ShowTip(const std::string& tip, BtnEventCallBack onHideCallBack, float _hideTime) {
    if (eng::TweenPosition* tp = tweenPos.get()) {
        // A reused tip may have its tween at the end of the last run, so it is rewound first.
        tp->ResetToBeginning();
        tp->duration = _hideTime;
        tp->PlayForward();
    }
    Show(std::move(onHideCallBack));
    if (eng::Text* t = content.get()) t->text = tip;
    // A hide still pending from an earlier tip would cut this one short.
    CancelInvoke();
    Invoke("Hide", _hideTime, [this] { Hide(); });
}

TARVO_REGISTER(RegisterMessageTipUI) {
    eng::TypeBuilder<MessageTipUI>("MessageTipUI")
        .Base<BasePanelUI>()
        .Doc("One fly tip: a message that drifts up and hides after its time.")
        .Field("bgImage", &MessageTipUI::bgImage)
        .Field("content", &MessageTipUI::content)
        .Field("tweenPos", &MessageTipUI::tweenPos);
}
