/*
 * Connects level scripting to the in-game panels: two triggers fire on a panel's event, and one
 * component moves the jump button. Panels are reached through GameCtrl when needed. Each trigger
 * adds its listener in OnEnable, remembers the object it listened to, and takes the listener off
 * that same object in OnDisable, so the two calls must stay paired.
 */
#include "scripting/PanelTriggers.h"

#include "engine/reflect/Register.h"
#include "game/GameCtrl.h"
#include "scripting/Check.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"

using eng::TypeBuilder;
using Listener = eng::Delegate<void()>;

namespace {
// HasInstance is asked first, so Instance is only called when a controller exists; null means no
// controller or no panel.
PlayPanel* ThePlayPanel() {
    GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
    return gc ? gc->playPanel.get() : nullptr;
}
PausePanel* ThePausePanel() {
    GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
    return gc ? gc->pausePanel.get() : nullptr;
}
}  // namespace

void TriggerOnPause::OnEnable() {
    PlayPanel* p = ThePlayPanel();
    eng::Button* b = p ? p->pauseButton.get() : nullptr;
    if (!b) {
        scripting::Fault(this, "listening", "the in-game panel has no pause button", "no firing from it");
        return;
    }
    b->onClick.AddListener(Listener::Make<&TriggerOnPause::OnPause>(this));
    // Set only after listening began, so OnDisable has nothing to undo when no button was found.
    button_ = b;
}

void TriggerOnPause::OnDisable() {
    // The delegate is built again from the same method and object, which must match the one that
    // was added.
    if (eng::Button* b = button_.get()) b->onClick.RemoveListener(Listener::Make<&TriggerOnPause::OnPause>(this));
    button_.Reset();
}

void TriggerOnPausePanelHide::OnEnable() {
    PausePanel* p = ThePausePanel();
    if (!p) {
        scripting::Fault(this, "listening", "there is no pause panel", "no firing from it");
        return;
    }
    p->EventOnHide.AddListener(Listener::Make<&TriggerOnPausePanelHide::OnHide>(this));
    panel_ = p;
}

void TriggerOnPausePanelHide::OnDisable() {
    // The panel may be gone by now; then there is no listener left to remove.
    if (PausePanel* p = panel_.get()) p->EventOnHide.RemoveListener(Listener::Make<&TriggerOnPausePanelHide::OnHide>(this));
    panel_.Reset();
}

void EventSetJumpBtnPos::SetJumpBtnCenterPos() {
    if (PlayPanel* p = ThePlayPanel()) p->SetJumpBtnCenterPos();
    else scripting::Fault(this, "SetJumpBtnCenterPos", "there is no in-game panel", "nothing moves");
}

void EventSetJumpBtnPos::SetJumpBtnNormalPos() {
    if (PlayPanel* p = ThePlayPanel()) p->SetJumpBtnPosNormal();
    else scripting::Fault(this, "SetJumpBtnNormalPos", "there is no in-game panel", "nothing moves");
}

TARVO_REGISTER(RegisterPanelTriggers) {
    TypeBuilder<TriggerOnPause>("TriggerOnPause").Base<TriggerBase>().Doc("Fires when the in-game panel's pause button is clicked.");
    TypeBuilder<TriggerOnPausePanelHide>("TriggerOnPausePanelHide").Base<TriggerBase>().Doc("Fires when the pause panel hides.");
    TypeBuilder<EventSetJumpBtnPos>("EventSetJumpBtnPos")
        .Doc("Moves the jump button to the panel's raised place or back.")
        .Method<&EventSetJumpBtnPos::SetJumpBtnCenterPos>("SetJumpBtnCenterPos")
        .Method<&EventSetJumpBtnPos::SetJumpBtnNormalPos>("SetJumpBtnNormalPos");
}
