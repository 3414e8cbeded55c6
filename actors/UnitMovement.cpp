/*
 * Adds desktop keyboard control, a super state and switchable props to the movement controller.
 * Update handles the keys before calling BaseMovement::Update, so m_Moving already reflects the
 * new aim speed in the same frame. The keys go through the public Move and Jump and so obey the
 * same checks as other callers. The Show methods do nothing for a prop that is not set.
 */
#include "actors/UnitMovement.h"

#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"

using eng::Input;
using eng::Key;

// Keeps the flag, the timer and superObj in step. ResetSuperState comes back here with false,
// which cancels the timer.
void UnitMovement::SetSuperState(bool s) {
    superState = s;
    // The delay is 2^31 seconds, about 68 years, so in practice the state lasts until it is
    // switched off by a call.
    if (s) Invoke("ResetSuperState", 2147483648.0, [this] { ResetSuperState(); });
    else CancelInvoke();
    if (superObj) superObj->SetActive(s);
}

void UnitMovement::ShowBody(bool show) {
    if (bodyRender) bodyRender->SetEnabled(show);
}
void UnitMovement::ShowChili(bool show) {
    if (chili) chili->SetActive(show);
}
void UnitMovement::ShowDivingGlass(bool show) {
    if (divingGlass) divingGlass->SetActive(show);
}
void UnitMovement::ShowKey(bool show) {
    if (key) key->SetActive(show);
}
void UnitMovement::ShowLight2d(bool show) {
    if (light2dObject) light2dObject->SetActive(show);
}
void UnitMovement::SetBodyColor(eng::Color c) {
    if (bodyRender) bodyRender->color = c;
}

void UnitMovement::KeyboardHandling() {
    double now = eng::Time::time();
    float dir = 0;
    // Each side remembers when it was first held, with -1 for released, and the side pressed later
    // wins. Left held since 5.0 and right since 6.0 gives dir 1. When right is let go, dir is 0
    // for that frame, because the left test still sees 6.0, and -1 from the next.
    if (Input::GetKey(m_Left0) || Input::GetKey(m_Left1)) {
        if (prevLTime < 0) prevLTime = now;
        dir = prevLTime > prevRTime ? -1.0f : 0.0f;
    } else {
        prevLTime = -1;
        dir = 0;
    }
    if (Input::GetKey(m_Right0) || Input::GetKey(m_Right1)) {
        if (prevRTime < 0) prevRTime = now;
        // Otherwise dir keeps what the left branch chose, so a newer left press is not
        // overwritten.
        if (prevRTime > prevLTime) dir = 1;
    } else {
        prevRTime = -1;
    }
    // Steering by keyboard only while a direction key is held, and a stop when the last one is let go:
    // other steering (buttons, level events, an automatic start run) is not overridden by idle keys.
    bool held = prevLTime >= 0 || prevRTime >= 0;
    if (held || keyboardSteering_) Move(dir);
    keyboardSteering_ = held;
    const Key jumps[] = {m_Jump0, m_Jump1, m_Jump2, m_Jump3};
    // Mouse button 1 acts as one more jump key.
    bool down = Input::GetMouseButtonDown(1), up = Input::GetMouseButtonUp(1);
    // Gathers the keys into one pair of flags, so several jump keys pressed in the same frame
    // cause one Jump.
    for (Key k : jumps) {
        down = down || Input::GetKeyDown(k);
        up = up || Input::GetKeyUp(k);
    }
    if (down) Jump();
    // Letting go switches to falling gravity at once, which cuts the rise short, so a tap gives a
    // lower jump than a long press. It runs after Jump, so a press and release within one frame
    // also end with falling gravity.
    if (up) SwitchGravityScale(false);
}

void UnitMovement::Update() {
    // The desktop build is the development host: the keyboard steers the player's unit there.
    if (!isNpc && eng::Services::Get().platform == eng::RuntimePlatform::DesktopHost) KeyboardHandling();
    BaseMovement::Update();
}

TARVO_REGISTER(RegisterUnitMovement) {
    eng::RegisterEnum<DoorColor>("DoorColor", {{"Red", 0}, {"Yellow", 1}, {"Blue", 2}});
    eng::TypeBuilder<UnitMovement>("UnitMovement")
        .Base<BaseMovement>()
        .Doc("The player's unit: movement, invincibility, grass, props, keyboard on the desktop.")
        .Field("divingGlass", &UnitMovement::divingGlass)
        .Field("light2dObject", &UnitMovement::light2dObject)
        .Field("chili", &UnitMovement::chili)
        .Field("key", &UnitMovement::key)
        .Field("spriteKey", &UnitMovement::spriteKey)
        .Field("keyColor", &UnitMovement::keyColor)
        .Field("bodyRender", &UnitMovement::bodyRender)
        .Field("dragObject", &UnitMovement::dragObject)
        .Field("isNpc", &UnitMovement::isNpc)
        .Field("superObj", &UnitMovement::superObj)
        .Method<&UnitMovement::SetSuperState>("SetSuperState")
        .Method<&UnitMovement::ResetSuperState>("ResetSuperState")
        .Method<&UnitMovement::SetInGrass>("SetInGrass")
        .Method<&UnitMovement::ShowBody>("ShowBody")
        .Method<&UnitMovement::ShowChili>("ShowChili")
        .Method<&UnitMovement::ShowDivingGlass>("ShowDivingGlass")
        .Method<&UnitMovement::ShowKey>("ShowKey")
        .Method<&UnitMovement::ShowLight2d>("ShowLight2d");
}
