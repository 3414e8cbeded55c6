#pragma once
// The trigger kinds level designers place: contacts, counters, timers, a traffic light, a number
// sequence, pointer presses on stage objects, the on-screen buttons and the pause button.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "scripting/TriggerBase.h"

namespace eng {
class SpriteRenderer;
}
class ButtonDown;
class ButtonPress;

// --- contacts with the player's unit (or any object chosen by name) ---

// Fires when a solid contact or an overlap begins with `targetName` or `targetName2`.
class TriggerCollision : public TriggerBase {
public:
    std::string targetName = "Unit";
    std::string targetName2 = "Unit";
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

// Fires when a solid contact or an overlap with `targetName` or `targetName2` ends.
class TriggerCollisionExit : public TriggerBase {
public:
    std::string targetName = "Unit";
    std::string targetName2 = "Unit";
    void OnCollisionExit2D(const eng::Collision2D& c) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;
};

// Counts beginning contacts with a matching object; fires on each one from the `needCount`-th on.
class TriggerCollisionCount : public TriggerBase {
public:
    std::string targetName = "Unit";
    std::string targetName2 = "Unit";
    int needCount = 0;
    int curCount = 0;
    void InitTrigger() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    void Count(eng::GameObject* other);
};

// Fires when `targetName` begins a contact or overlap while its pivot is higher than ours.
class TriggerCollisionTop : public TriggerBase {
public:
    std::string targetName = "Unit";
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    void Test(eng::GameObject* other);
};

// Fires on a head-butt from directly below (solid contact), or an overlap from below.
class TriggerCollisionBottom : public TriggerBase {
public:
    std::string targetName = "Unit";
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

// Fires when `targetName` begins an overlap while left (smaller x) of us.
class TriggerCollisionLeft : public TriggerBase {
public:
    std::string targetName = "Unit";
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

// Fires when `targetName` begins an overlap while right (greater x) of us.
class TriggerCollisionRight : public TriggerBase {
public:
    std::string targetName = "Unit";
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};

// --- counters, time ---

// AddCount1 counts and fires at `needCount`; Judge fires at `needCount` without counting.
class TriggerCounter : public TriggerBase {
public:
    int needCount = 0;
    int curCount = 0;
    void InitTrigger() override;
    void AddCount1();
    void Judge();
};

// Trigger fires and repeats every `interval` seconds; may start by itself.
class TriggerInterval : public TriggerBase {
public:
    float interval = 1;
    bool triggerOnStart = false;
    float startDelay = 0;
    void InitTrigger() override;
    void Trigger();
};

// Shared by the timer kinds: one firing `delayTime` seconds after a scheduling, on the timer scheduler.
class TimedTriggerBase : public TriggerBase {
public:
    float delayTime = 0;
    eng::TimerHandle timer;

protected:
    TimedTriggerBase() = default;
    void ScheduleFiring();
};

// Fires once, `delayTime` seconds after initialisation.
class TriggerTimer : public TimedTriggerBase {
public:
    void InitTrigger() override;
};

// Fires `delayTime` seconds after each enabling (also when its object is activated).
class TriggerOnEnable : public TimedTriggerBase {
public:
    void OnEnable() override { ScheduleFiring(); }
};

// Fires `delayTime` seconds after each disabling; the callback runs although the object is inactive.
class TriggerOnDisable : public TimedTriggerBase {
public:
    void OnDisable() override { ScheduleFiring(); }
};

// A traffic light: one red-yellow-green cycle after each initialisation, then it fires.
class TriggerLight : public TriggerBase {
public:
    float redTime = 0, yellowTime = 0, greenTime = 0;
    eng::Ref<eng::SpriteRenderer> redSprite, yellowSprite, greenSprite;
    void InitTrigger() override;
    void Validate(eng::LoadContext& ctx) const override;

private:
    eng::Routine Cycle();
};

// Fires when AddNumber has been given the whole `numberList` in order; a wrong number invokes
// onErrorEvent and keeps the position.
class TriggerNumberQueue : public TriggerBase {
public:
    VoidEvent onErrorEvent;
    std::vector<int> numberList;
    int curIndex = 0;
    void AddNumber(int number);
    void Validate(eng::LoadContext& ctx) const override;
};

// A relay: passes a wired OnTrigger on when its conditions and count allow.
class TriggerCondition : public TriggerBase {};

// --- pointer on stage objects (their colliders) ---

class TriggerOnMouseDown : public TriggerBase {
public:
    void OnMouseDown() override { OnTrigger(); }
};

class TriggerOnMouseUp : public TriggerBase {
public:
    void OnMouseUp() override { OnTrigger(); }
};

// Never fires; enter/press, release/leave and every late frame while pressed invoke its own events.
class TriggerOnMousePress : public TriggerBase {
public:
    VoidEvent m_PressEvent;
    VoidEvent m_EnterEvent;
    VoidEvent m_ExitEvent;
    bool isPress = false;
    void OnMouseEnter() override { Enter(); }
    void OnMouseDown() override { Enter(); }
    void OnMouseUp() override { Exit(); }
    void OnMouseExit() override { Exit(); }
    void UpdateTrigger() override;
    void TriggerEnterEvent() { m_EnterEvent.Invoke(); }
    void TriggerExitEvent() { m_ExitEvent.Invoke(); }

private:
    void Enter();
    void Exit();
};

// --- on-screen buttons: they listen while enabled, and fire once per press ---

// Shared by the button kinds: listens to the buttons' press events from enabling to disabling.
class ButtonTriggerBase : public TriggerBase {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    ButtonTriggerBase() = default;
    virtual bool left() const { return false; }
    virtual bool right() const { return false; }
    virtual bool jump() const { return false; }
    void OnPress() { OnTrigger(); }

private:
    eng::Ref<ButtonPress> left_, right_;
    eng::Ref<ButtonDown> jump_;
};

// The left button goes down.
class TriggerLeftBtnPress : public ButtonTriggerBase {
protected:
    bool left() const override { return true; }
};

// The right button goes down.
class TriggerRightBtnPress : public ButtonTriggerBase {
protected:
    bool right() const override { return true; }
};

// Either direction button goes down.
class TriggerPlayerMoveCallBack : public ButtonTriggerBase {
protected:
    bool left() const override { return true; }
    bool right() const override { return true; }
};

// The jump button goes down.
class TriggerPlayerJumpCallback : public ButtonTriggerBase {
protected:
    bool jump() const override { return true; }
};
