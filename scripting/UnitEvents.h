#pragma once
// Events on the player's unit: steering, jumps, control, states, props and keys. Each reaches the
// unit that is current when the operation runs.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BaseMovement;
class ButtonDown;
class UnitAnimation;

// Forwards movement and jump requests to the current unit.
class EventUnitCtrl : public eng::Component {
public:
    void Move(int move);
    void Jump();
};

// Walks the unit one way (-1 left, 0 stop, 1 right).
class EventChangeMoveDirection : public eng::Component {
public:
    void ChangeDirection(int dir);
};

// Makes the unit try a normal jump every 0.3 s until stopped or disabled.
class EventAutoJump : public eng::Component {
public:
    bool jumpOnStart = false;
    bool isJump = false;

    void Start() override;
    void OnDisable() override { StopJump(); }
    void AutoJump();
    void StopJump();
    void Jump();
};

// Jumps with a given upward speed, from the ground or (Force) also in the air.
class EventJumpHight : public eng::Component {
public:
    float jumpSpeed = 0;
    void JumpHight();
    void ForceJumpHight();
};

// Switches the unit's movement controller and animation component on and off.
class EventSetUnitControl : public eng::Component {
public:
    eng::Ref<BaseMovement> movent;
    eng::Ref<UnitAnimation> animation;
    bool mEnable = true;

    void Start() override;
    void Movment(bool enable);
    void EnableMovment() { Movment(true); }
    void DisableMovement() { Movment(false); }
    void Animation(bool enable);
    void EnableAnimation() { Animation(true); }
    void DisableAnimation() { Animation(false); }

private:
    BaseMovement* FindMovement();
    UnitAnimation* FindAnimation();
};

class EventSetSuper : public eng::Component {
public:
    void SetSuperState(bool super);
};

class EventSetInGrass : public eng::Component {
public:
    void SetInGrass(bool inGrass);
};

// Trigger colliders count as ground for the unit (and ray queries report them).
class EventSetJumpOnTrigger : public eng::Component {
public:
    void SetJumpOnTrigger(bool jump);
};

class EventSetUnitCanDrag : public eng::Component {
public:
    void CanDrag(bool canDrag);
};

class EventShowBodySprite : public eng::Component {
public:
    void ShowBody(bool show);
};

class EventShowChili : public eng::Component {
public:
    void ShowChili(bool show);
};

class EventShowDivingGlass : public eng::Component {
public:
    void ShowDivingGlass(bool show);
};

class EventShowLight2D : public eng::Component {
public:
    void ShowLight2D(bool show);
};

// Gives the unit a key of a colour (or takes it): tint and colour are set also when hiding.
class EventShowKey : public eng::Component {
public:
    eng::Color colorYellow{1, 0.9098039f, 0, 1};
    eng::Color colorRed{1, 0.15294118f, 0, 1};
    eng::Color colorBlue{0.12941177f, 0, 0.9254902f, 1};
    void ShowKey(bool show);
    void ShowKeyRed(bool show);
    void ShowKeyBlue(bool show);

private:
    void Show(bool show, eng::Color tint, int doorColor, const char* op);
};

// Sets the unit's local scale.
class EventSmallPotion : public eng::Component {
public:
    eng::Vec3 targetScale;
    void Small();
};

// The goal animation: the unit hops to above the goal, turns once and sinks onto it.
class EventSuccessAnimation : public eng::Component {
public:
    eng::Vec3 targetPos;
    eng::Vec3 jump{0, 1, 0};
    float jiumpTime = 0.2f;
    float downTime = 1;
    float rotTime = 0.3f;
    eng::Ref<eng::GameObject> unitTsf;

    // Takes the level's goal position and the unit.
    void Init();
    // Runs Init first when it has not run.
    void Jump();
};

// Sets the unit's falling / rising gravity scale.
class EventSetGravityScale : public eng::Component {
public:
    void SetGravityScaleD(float scale);
    void SetGravityScaleU(float scale);
};

// --- the in-game panel's buttons ---

// The jump button disappears once it has been pressed maxJumpCount times (counted from the start).
class EventJumpCount : public eng::Component {
public:
    int maxJumpCount = 1;
    int curJumpCount = 0;
    void Start() override;
    void OnDestroy() override;
    void JudgeCount();

private:
    eng::Ref<ButtonDown> button_;
};

// Shows or hides the jump button.
class EventJumpBtnCtrl : public eng::Component {
public:
    void ShowJumpBtn();
    void HideJumpBtn();
};

// Hides the control buttons.
class EventHideCtrlBtn : public eng::Component {
public:
    void Hide();
    void HideJumpBtn();
};
