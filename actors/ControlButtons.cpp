/*
 * Turns presses of the on-screen controls into events and shows the held look. PressDown and
 * Release serve both the pointer handlers and PressControl, so a replayed press takes the same
 * path as a finger. Registration also gives RunHooks the control names, the press function and a
 * lookup from screen point to control. UIAnimation is separate: it writes its chosen pose into an
 * animator and moves to the matching anchor.
 */
#include "actors/ControlButtons.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/render/Animation.h"
#include "engine/ui/Image.h"
#include "shell/RunHooks.h"

namespace {
// Leaves the flag set until the end of the frame, so that code running later in the same frame can
// still read it. The pointer leads into the component that starts the routine, so the component
// must outlive the wait.
eng::Routine ClearAtEndOfFrame(bool* flag) {
    co_await eng::WaitEndOfFrame{};
    *flag = false;
}
}  // namespace

void ControlButtonLook::ShowHeld(bool held) {
    // Without this test a second press would store the pressed sprite as the normal one, and the
    // release could not restore the look.
    if (held == shownHeld_) return;
    auto* img = gameObject()->GetComponent<eng::Image>();
    // Returns before shownHeld_ changes, so the state does not claim a look that was never
    // applied.
    if (!img) return;
    shownHeld_ = held;
    if (held) {
        // Read at press time, so a sprite assigned between presses is the one that comes back.
        normalSprite_ = img->sprite;
        if (!pressedSprite.empty()) img->sprite = pressedSprite;
        else img->tint = {0.78f, 0.78f, 0.78f, 1};
    } else {
        // Undoes both kinds of pressed look. The sprite is restored from the saved one, while the
        // tint goes back to white.
        img->sprite = normalSprite_;
        img->tint = eng::Color::White();
    }
}

void ButtonPress::PressDown() {
    isDown = true;
    isPress = true;
    ShowHeld(true);
    // The flag is already set and its clearing scheduled when the event goes out, so handlers see
    // isDown as true.
    StartCoroutine(ClearAtEndOfFrame(&isDown));
    OnDownEvent.Invoke();
}

// Pointer up and pointer exit both lead here without a check of isPress, so m_ExitEvent can fire
// twice for one touch, or without a press. Listeners must accept that.
void ButtonPress::Release() {
    isPress = false;
    ShowHeld(false);
    m_ExitEvent.Invoke();
}

void ButtonPress::LateUpdate() {
    if (isPress) m_voidEvent.Invoke();
}

void ButtonDown::PressDown() {
    eng::Log::Info("button down " + gameObject()->name());
    ShowHeld(true);
    // The one-frame flag is raised just for the first press after a release; the event below goes
    // out on repeated presses too.
    if (isButtonUp) {
        isButtonDown = true;
        isButtonUp = false;
        StartCoroutine(ClearAtEndOfFrame(&isButtonDown));
    }
    onButtonDown.Invoke();
}

void ButtonDown::Release() {
    ShowHeld(false);
    isButtonDown = false;
    isButtonUp = true;
    onButtonUp.Invoke();
}

// Writes the three animator parameters on each call, including the inactive ones, so that a change
// of pose clears the previous one. Down uses downPos; the other three poses use idlePos.
void UIAnimation::LateUpdate() {
    auto* ani = gameObject()->GetComponent<eng::Animator>();
    auto place = [&](eng::Ref<eng::GameObject>& at) {
        if (at) transform()->SetPosition(at->transform()->position());
    };
    if (animationState == EUIAnimationState::Idle) place(idlePos);
    bool down = animationState == EUIAnimationState::Down;
    if (ani) ani->SetFloat(m_AttackingKey, down ? 1.0f : 0.0f);
    if (down) place(downPos);
    bool move = animationState == EUIAnimationState::Move;
    if (ani) ani->SetBool(m_MovingKey, move);
    if (move) place(idlePos);
    bool jump = animationState == EUIAnimationState::Jump;
    if (ani) ani->SetBool(m_JumpingKey, jump);
    if (jump) place(idlePos);
}

// Acts on the first match and stops. ButtonPress objects are searched first, so they win if a
// ButtonDown has the same name.
bool PressControl(const std::string& name, bool down) {
    std::vector<ButtonPress*> presses;
    eng::W().FindObjectsOfType(presses);
    for (ButtonPress* b : presses)
        if (b->controlName == name) {
            if (down) b->PressDown();
            else b->Release();
            return true;
        }
    std::vector<ButtonDown*> downs;
    eng::W().FindObjectsOfType(downs);
    for (ButtonDown* b : downs)
        if (b->controlName == name) {
            if (down) b->PressDown();
            else b->Release();
            return true;
        }
    return false;
}

TARVO_REGISTER(RegisterControlButtons) {
    eng::TypeBuilder<ControlButtonLook>("ControlButtonLook")
        .Doc("Base of the on-screen controls: the pressed look (pressedSprite, or a darker tint) while held.")
        .Field("pressedSprite", &ControlButtonLook::pressedSprite);
    eng::TypeBuilder<ButtonPress>("ButtonPress")
        .Base<ControlButtonLook>()
        .Doc("Held button: OnDownEvent on press, m_voidEvent late in every held frame, m_ExitEvent on release or leave.")
        .Field("m_voidEvent", &ButtonPress::m_voidEvent)
        .Field("m_ExitEvent", &ButtonPress::m_ExitEvent)
        .Field("OnDownEvent", &ButtonPress::OnDownEvent)
        .Field("controlName", &ButtonPress::controlName);
    eng::TypeBuilder<ButtonDown>("ButtonDown")
        .Base<ControlButtonLook>()
        .Doc("Press/release button: onButtonDown on every press, onButtonUp on release.")
        .Field("onButtonDown", &ButtonDown::onButtonDown)
        .Field("onButtonUp", &ButtonDown::onButtonUp)
        .Field("controlName", &ButtonDown::controlName);
    eng::RegisterEnum<EUIAnimationState>("EUIAnimationState", {{"Idle", 0}, {"Move", 1}, {"Down", 2}, {"Jump", 3}});
    eng::TypeBuilder<UIAnimation>("UIAnimation")
        .Doc("UI figure of the unit in one fixed pose.")
        .Field("idlePos", &UIAnimation::idlePos)
        .Field("downPos", &UIAnimation::downPos)
        .Field("animationState", &UIAnimation::animationState);
    RunHooks& h = RunHooks::Get();
    h.controlNames = {"left", "right", "jump"};
    h.control = PressControl;
    // Climbs from the object hit through its parents, so a touch on a button's child image still
    // finds the button. Buttons without a name are passed over, and an empty string means no
    // control was found.
    h.controlAt = [](float x, float y) -> std::string {
        for (eng::GameObject* g = eng::UIEventSystem::Get().RaycastUI({x, y}); g;
             g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
            if (auto* b = g->GetComponent<ButtonPress>(); b && !b->controlName.empty()) return b->controlName;
            if (auto* b = g->GetComponent<ButtonDown>(); b && !b->controlName.empty()) return b->controlName;
        }
        return {};
    };
}
