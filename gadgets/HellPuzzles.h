#pragma once
// Puzzle scripts of the hell levels: a battery that lights in three stages, touch puzzles for several
// fingers, pursuers, traps for holding a control button, number keys and floor buttons in order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Events.h"

namespace eng {
class PanGesture;
class SpriteRenderer;
class Transform;
}  // namespace eng
class ButtonPress;
class EventMoveTo;
class EventMoveToTarget;
class TriggerCollision;
class TriggerCollisionExit;

// A circuit in three parts: part 1 lights with Button, part 2 and the wire with Button and Rotate,
// part 3 with all three; allRightEvent fires once, the first time UpdatePart finds all three on.
class HellBatteryXMR2 : public eng::Component {
public:
    VoidEvent allRightEvent;
    eng::Color colorActive = eng::Color::White();
    eng::Color colorInActive{0.3f, 0.3f, 0.3f, 1};
    eng::Ref<eng::SpriteRenderer> rotateLine;
    std::vector<eng::Ref<eng::SpriteRenderer>> part1List, part2List, part3List;

    // The three switches (level events set them; UpdatePart shows them).
    void SetButton(bool on) { button_ = on; }
    void SetRotate(bool on) { rotate_ = on; }
    void SetSpine(bool on) { spine_ = on; }
    bool button() const { return button_; }
    bool rotate() const { return rotate_; }
    bool spine() const { return spine_; }
    bool allRight() const { return allRight_; }

    void UpdatePart();
    // Part 1 only ever lights: with Button off it keeps its colours.
    void UpdatePart1();
    void UpdatePart2();
    void UpdatePart3();
    void Validate(eng::LoadContext& ctx) const override;

private:
    bool button_ = false, rotate_ = false, spine_ = false, allRight_ = false;
};

// Base of the touch puzzles: a pan recognizer (1 to 32 touches, no threshold) that exists while the
// component is enabled and hands each state update to OnGesture.
class HellTouchGadget : public eng::Component {
public:
    // Optional: a sign telling how to hold several points with the mouse (Ctrl + click pins a
    // finger), shown while the component is enabled on a machine without a touch screen.
    eng::Ref<eng::GameObject> desktopHint;

    HellTouchGadget();
    ~HellTouchGadget() override;
    void OnEnable() override;
    void OnDisable() override;
    // The recognizer while the component is enabled, else nullptr.
    eng::PanGesture* panGesture() const { return listening_ ? gesture_.get() : nullptr; }
    // Radius in world units around each touch within which objects count as touched.
    static constexpr float kTouchRadius = 0.5f;

protected:
    virtual void OnGesture(eng::PanGesture& g) = 0;
    // Whether disabling also resets every recognizer of the gesture system.
    virtual bool resetOnDisable() const { return false; }
    // hits_ := the names of the objects of every collider within kTouchRadius of the screen point,
    // each logged as "hit name  <name>".
    void CollectHits(eng::Vec2 screen);
    std::vector<const std::string*> hits_;  // valid until the next CollectHits

private:
    // Kept while disabled: an event of the gesture's own callback may disable the component.
    std::unique_ptr<eng::PanGesture> gesture_;
    bool listening_ = false;
};

// Two objects (by name) must be touched at the same time; one finger covering both counts too.
class HellBatteryXMR3 : public HellTouchGadget {
public:
    std::vector<eng::Ref<eng::SpriteRenderer>> spriteList;
    std::string target1Name, target2Name;
    VoidEvent triggerEvent;
    bool target1Touch = false, target2Touch = false;

    bool isTriggerEvent() const { return isTriggerEvent_; }

    void Validate(eng::LoadContext& ctx) const override;

protected:
    void OnGesture(eng::PanGesture& g) override;
    bool resetOnDisable() const override { return true; }

private:
    bool isTriggerEvent_ = false;
};

// Level buttons pressed by touch, several at once: a finger that comes down on a button fires that
// button's press trigger (enterList, matched by object name), and its release fires the release
// trigger (exitList). Sliding a finger onto a button presses nothing.
class HellButtonsRoot2 : public HellTouchGadget {
public:
    std::vector<eng::Ref<TriggerCollision>> enterList;
    std::vector<eng::Ref<TriggerCollisionExit>> exitList;

    void Start() override;
    // The void events of the matching triggers, directly (no conditions, counts or delay).
    void EnterEvent(std::string buttonName);
    void ExitEvent(std::string buttonName);
    const std::vector<std::string>& triggerNameList() const { return triggerNameList_; }
    void Validate(eng::LoadContext& ctx) const override;

protected:
    void OnGesture(eng::PanGesture& g) override;

private:
    bool IsButton(const std::string& name) const;
    std::vector<std::string> triggerNameList_;
};

// Pursuers that hop to random spots every 2 seconds until MoveToUnit sets them on the unit.
class HellCJ : public eng::Component {
public:
    static constexpr float kHopPeriod = 2;
    std::vector<eng::Ref<eng::GameObject>> posArray;
    std::vector<eng::Ref<EventMoveToTarget>> moveToArray;

    void Start() override { MoveToPos(); }
    void MoveToPos();
    void MoveToUnit();
    eng::Transform* GetRandomPosTsf();
    void Validate(eng::LoadContext& ctx) const override;
};

// Measures how long one of the in-game panel's move buttons is held in the current press (0 when
// released), listening while enabled.
class HeldButtonTimer : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    float pressTime() const { return pressTime_; }
    bool pressed() const { return pressed_; }

protected:
    virtual bool rightButton() const = 0;
    // Called on release with the length of the press, before it is cleared.
    virtual void Released(float /*pressTime*/) {}

private:
    void OnPress();
    void OnRelease();
    eng::Ref<ButtonPress> button_;
    float pressTime_ = 0;
    bool pressed_ = false;
};

// Punishes holding the right button: its operations act only while the current press has lasted
// more than kLongPress seconds, so a tap never springs them.
class HellNoLongPress : public HeldButtonTimer {
public:
    static constexpr float kLongPress = 0.2f;
    eng::Ref<eng::GameObject> pathTrap;
    eng::Ref<EventMoveTo> buttonMove;

    void ButtonMoveUp();
    void ButtonMoveDown();
    void ShowPathTrap();
    bool longPress() const { return pressTime() > kLongPress; }
    void Validate(eng::LoadContext& ctx) const override;

protected:
    bool rightButton() const override { return true; }
    void Released(float t) override;
};

// How long the left button is held; leftButtonLongPressEvent is there for levels to fire.
class MoveButtonPressTime : public HeldButtonTimer {
public:
    VoidEvent leftButtonLongPressEvent;

protected:
    bool rightButton() const override { return false; }
};

// A sequence of numbers entered in order; a wrong number keeps the progress.
class HellNumber : public eng::Component {
public:
    VoidEvent m_voidFinishEvent;
    std::vector<int> numberList;
    bool isFinish = false;

    bool JudgeNumber(int number);
    int curNumberIndex() const { return curNumberIndex_; }

private:
    int curNumberIndex_ = 0;
};

// One number key of a HellNumber.
class HellNumberButton : public eng::Component {
public:
    VoidEvent m_voidRightEvent, m_voidWrongEvent;
    eng::Ref<HellNumber> hellNumber;
    int number = 0;

    void JudgeNumber();
    void Validate(eng::LoadContext& ctx) const override;
};

class HellNumber3Box;

// Five floor buttons stepped on in the order 2, 3, 1, 5, 4; a wrong one raises the right ones again.
class HellNumber3 : public eng::Component {
public:
    static constexpr int kButtons = 5;
    VoidEvent m_voidFinishEvent;
    std::vector<eng::Ref<HellNumber3Box>> boxs;
    bool isFinish = false;

    void Start() override { buttonSortList_ = {2, 3, 1, 5, 4}; }
    bool TriggerBtn(int btnNum);
    void ResetButton();
    int curIndex() const { return curIndex_; }
    void Validate(eng::LoadContext& ctx) const override;

private:
    std::vector<int> buttonSortList_ = {2, 3, 1, 5, 4};
    int curIndex_ = 0;
};

// One floor button of a HellNumber3, pressed by the unit stepping into its trigger area.
class HellNumber3Box : public eng::Component {
public:
    eng::Ref<eng::GameObject> colorRound, buttonNormal, buttonDown;
    int number = 0;
    eng::Ref<HellNumber3> hn3;

    void ButtonDown();
    void ButtonUp();
    void ResetBox();
    bool isRight() const { return isRight_; }
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;
    void Validate(eng::LoadContext& ctx) const override;

private:
    bool isRight_ = false;
};
