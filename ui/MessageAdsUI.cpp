/*
 * Sets up the promotion strip: it hooks the button, moves the panel to its start position and
 * loads the same path into the tween.
 */
#include "ui/MessageAdsUI.h"

#include "engine/reflect/Register.h"
#include "engine/tween/UITween.h"
#include "engine/ui/Button.h"

void MessageAdsTweenUI::Init() {
    BasePanelUI::Init();
    if (eng::Button* b = adsBtn.get()) b->onClick.AddListener(eng::Delegate<void()>::Make<&MessageAdsTweenUI::OnAdsBtnClick>(this));
    // Placed by hand because the tween below is switched off and does not move the panel yet.
    transform()->SetLocalPosition(fromPos);
    if (eng::TweenPosition* t = tweenPosition.get()) {
        t->from = fromPos;
        t->to = toPos;
        // The strip stays at fromPos until other code enables the tween.
        t->SetEnabled(false);
    }
}

TARVO_REGISTER(RegisterMessageAdsUI) {
    eng::TypeBuilder<MessageAdsUI>("MessageAdsUI").Base<BasePanelUI>().Doc("A message-style promotion panel.");
    eng::TypeBuilder<MessageAdsTweenUI>("MessageAdsTweenUI")
        .Base<BasePanelUI>()
        .Doc("A promotion strip placed at fromPos, with its position tween set from fromPos to toPos.")
        .Field("fromPos", &MessageAdsTweenUI::fromPos)
        .Field("toPos", &MessageAdsTweenUI::toPos)
        .Field("adsBtn", &MessageAdsTweenUI::adsBtn)
        .Field("tweenPosition", &MessageAdsTweenUI::tweenPosition);
}
