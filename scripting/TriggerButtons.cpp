// Trigger kinds that listen to the in-game panel's buttons.
#include "actors/ControlButtons.h"
#include "engine/reflect/Register.h"
#include "scripting/Check.h"
#include "scripting/GameAccess.h"
#include "scripting/Triggers.h"

using namespace eng;

namespace {
using Listener = VoidEvent::Listener;
}

// Fires a trigger when panel buttons go down. Enabling asks the left(), right() and jump()
// overrides which buttons to use, adds OnPress as a listener to each one found and keeps that
// button in a ref; disabling goes through the same refs to take the listeners off again. A button
// that is not there costs one fault report, and the remaining ones are still connected.
void ButtonTriggerBase::OnEnable() {
    const Listener l = Listener::Make<&ButtonTriggerBase::OnPress>(this);
    if (left()) {
        if (ButtonPress* b = scripting::LeftButton()) {
            b->OnDownEvent.AddListener(l);
            left_ = b;
        } else {
            scripting::Fault(this, "listening", "the in-game panel has no left button", "no firing from it");
        }
    }
    if (right()) {
        if (ButtonPress* b = scripting::RightButton()) {
            b->OnDownEvent.AddListener(l);
            right_ = b;
        } else {
            scripting::Fault(this, "listening", "the in-game panel has no right button", "no firing from it");
        }
    }
    if (jump()) {
        if (ButtonDown* b = scripting::JumpButton()) {
            b->onButtonDown.AddListener(l);
            jump_ = b;
        } else {
            scripting::Fault(this, "listening", "the in-game panel has no jump button", "no firing from it");
        }
    }
}

void ButtonTriggerBase::OnDisable() {
    // Built from the same method and object as in OnEnable, because RemoveListener gets a fresh
    // value and not a stored one.
    const Listener l = Listener::Make<&ButtonTriggerBase::OnPress>(this);
    if (ButtonPress* b = left_.get()) b->OnDownEvent.RemoveListener(l);
    if (ButtonPress* b = right_.get()) b->OnDownEvent.RemoveListener(l);
    if (ButtonDown* b = jump_.get()) b->onButtonDown.RemoveListener(l);
    left_.Reset();
    right_.Reset();
    jump_.Reset();
}

// The registered base is TriggerBase; ButtonTriggerBase in between adds no registered fields.
TARVO_REGISTER(RegisterButtonTriggers) {
    TypeBuilder<TriggerLeftBtnPress>("TriggerLeftBtnPress").Base<TriggerBase>();
    TypeBuilder<TriggerRightBtnPress>("TriggerRightBtnPress").Base<TriggerBase>();
    TypeBuilder<TriggerPlayerMoveCallBack>("TriggerPlayerMoveCallBack").Base<TriggerBase>();
    TypeBuilder<TriggerPlayerJumpCallback>("TriggerPlayerJumpCallback").Base<TriggerBase>();
}
