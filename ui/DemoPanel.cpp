/*
 * Lets the player leave a demonstration by button or Back, which share OnSkipButton. SkipAt only
 * answers whether a point hits the button; the caller has to act on it.
 */
#include "ui/DemoPanel.h"

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/SolutionDemo.h"
#include "ui/GamePanelUtil.h"

void DemoPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (eng::Button* b = skipButton.get())
        b->onClick.AddListener(eng::Delegate<void()>::Make<&DemoPanel::OnSkipButton>(this));
}

bool DemoPanel::OnBack() {
    OnSkipButton();
    return true;
}

void DemoPanel::OnSkipButton() {
    gamepanels::PlayClick();
    // While a demonstration runs only Stop is called here; the panel hides itself directly just
    // when none is running.
    if (SolutionDemo::Running()) SolutionDemo::Instance()->Stop();
    else Hide();
}

bool DemoPanel::SkipAt(eng::Vec2 screen) const {
    const eng::Button* b = skipButton.get();
    // A button switched off through a parent object counts as not hit too.
    if (!b || !IsShow() || !b->gameObject()->activeInHierarchy()) return false;
    const auto* rt = b->gameObject()->GetComponent<eng::RectTransform>();
    return rt && rt->ContainsScreenPoint(screen);
}

TARVO_REGISTER(RegisterDemoPanel) {
    eng::TypeBuilder<DemoPanel>("DemoPanel")
        .Base<BasePanelUI>()
        .Doc("Mark and skip button over a running solution demonstration.")
        .Field("skipButton", &DemoPanel::skipButton)
        .Method<&DemoPanel::OnSkipButton>("OnSkipButton");
}
