#pragma once
// The on-screen control buttons: ButtonPress acts while held (left, right), ButtonDown on press and
// release (jump). Each button gets its own pointer events, so two fingers hold two buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "foundation/Events.h"

// What the two kinds share: while held, the image on the button's object shows `pressedSprite` (or,
// without one, a darker tint), so that a thumb sees the press. The look follows the held state only;
// the hit area stays as it is, so a finger at the edge does not slide off.
class ControlButtonLook : public eng::Component {
public:
    std::string pressedSprite;
    bool ShowsHeld() const { return shownHeld_; }
    void OnDisable() override { ShowHeld(false); }

protected:
    void ShowHeld(bool held);

private:
    std::string normalSprite_;
    bool shownHeld_ = false;
};

class ButtonPress : public ControlButtonLook,
                    public eng::IPointerDownHandler,
                    public eng::IPointerUpHandler,
                    public eng::IPointerExitHandler {
public:
    VoidEvent m_voidEvent;
    VoidEvent m_ExitEvent;
    VoidEvent OnDownEvent;
    bool isDown = false;
    bool isPress = false;
    // Name under which replays press it ("left", "right"); empty for none.
    std::string controlName;

    bool IsDown() const { return isDown; }
    bool IsPress() const { return isPress; }
    void OnPointerDown(const eng::PointerEventData&) override { PressDown(); }
    void OnPointerUp(const eng::PointerEventData&) override { Release(); }
    void OnPointerExit(const eng::PointerEventData&) override { Release(); }
    void LateUpdate() override;
    void PressDown();
    void Release();
    // Clears the held state without events (level release).
    void ClearPress() {
        isPress = isDown = false;
        ShowHeld(false);
    }
};

class ButtonDown : public ControlButtonLook, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    VoidEvent onButtonDown;
    VoidEvent onButtonUp;
    bool isButtonDown = false;
    bool isButtonUp = true;
    std::string controlName;

    void OnPointerDown(const eng::PointerEventData&) override { PressDown(); }
    void OnPointerUp(const eng::PointerEventData&) override { Release(); }
    void PressDown();
    void Release();
};

enum class EUIAnimationState { Idle = 0, Move = 1, Down = 2, Jump = 3 };

// A UI figure of the unit showing one fixed pose.
class UIAnimation : public eng::Component {
public:
    eng::Ref<eng::GameObject> idlePos, downPos;
    EUIAnimationState animationState = EUIAnimationState::Idle;
    std::string m_MovingKey = "Moving", m_JumpingKey = "Jumping", m_SpeedYKey = "SpeedY", m_AttackingKey = "AttackID";
    void LateUpdate() override;
};

// Presses or releases the on-screen control of that name; false when none is shown.
bool PressControl(const std::string& name, bool down);
