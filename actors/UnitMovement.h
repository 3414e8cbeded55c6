/*
 * Extends the movement controller with state that belongs to one unit: props, a held key's colour,
 * grass and super flags, and key bindings. The grass flag is simply stored for others to query,
 * while the super flag also drives a timer and an object.
 */
#pragma once
// The player's unit: the movement controller plus its special states, props and desktop keyboard.
#include "actors/BaseMovement.h"
#include "actors/DoorColor.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {
class SpriteRenderer;
}
class DragObjectAdvance;

class UnitMovement : public BaseMovement {
public:
    eng::Ref<eng::GameObject> divingGlass, light2dObject, chili, key;
    eng::Ref<eng::SpriteRenderer> spriteKey;
    DoorColor keyColor = DoorColor::Red;
    eng::Ref<eng::SpriteRenderer> bodyRender;
    eng::Ref<eng::Component> dragObject;  // the unit's DragObjectAdvance, when it has one
    // Turns off keyboard control for this unit.
    bool isNpc = false;
    bool inGrass = false;
    // Change it through SetSuperState; writing it directly leaves superObj and the timer behind.
    bool superState = false;
    eng::Ref<eng::GameObject> superObj;
    eng::Key m_Left0 = eng::Key::Left, m_Left1 = eng::Key::A;
    eng::Key m_Right0 = eng::Key::Right, m_Right1 = eng::Key::D;
    eng::Key m_Jump0 = eng::Key::P, m_Jump1 = eng::Key::Space, m_Jump2 = eng::Key::W, m_Jump3 = eng::Key::Up;
    // Time at which each direction was first held, or -1 while released.
    double prevLTime = -1, prevRTime = -1;

    bool SuperState() const { return superState; }
    void SetSuperState(bool s);
    void ResetSuperState() { SetSuperState(false); }
    bool InGrass() const { return inGrass; }
    void SetInGrass(bool g) { inGrass = g; }
    void ShowBody(bool show);
    void ShowChili(bool show);
    void ShowDivingGlass(bool show);
    void ShowKey(bool show);
    void ShowLight2d(bool show);
    void SetBodyColor(eng::Color c);

    void Update() override;

private:
    void KeyboardHandling();
    // Whether a direction key was held at the last check, so that its release sends one final
    // Move(0).
    bool keyboardSteering_ = false;
};
