#pragma once
// Objects the player drags with a finger (a press on the object's collider starts the drag, the
// primary pointer's release ends it) and the clock whose hands follow a finger circling it.
//
// The drags use the collider pointer hooks (engine/input/StagePointer.h). The clock uses the UI event
// system's press and drag events on world colliders: while a DragClock is enabled, the event system's
// world raycaster is the stage pointer's pick (StagePointerInput::PickAt), so a collider with a
// DragClock receives OnPointerDown / OnDrag when no UI element lies under the pointer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventSystem.h"
#include "foundation/Events.h"

namespace eng {
class Camera;
}

// What the five drag components share: the press, the offset to the finger, the routine. The drag
// follows the pointer that pressed (the mouse, or the first finger down) and ends when it is lifted;
// a second finger (on a control button, say) never takes the drag over.
class DragBehaviour : public eng::Component {
public:
    // x, y: the object's screen position minus the pointer's at the press (pixels); z: screen depth.
    eng::Vec3 offset;
    eng::Ref<eng::Camera> curCamera;

    void Start() override;
    void OnMouseDown() override;

protected:
    // Presses are ignored while this is false.
    virtual bool AcceptsPress() const { return true; }
    // Places the object for the world point under the finger (offset applied).
    virtual void Step(eng::Vec3 w) = 0;

private:
    eng::Routine DragRoutine(int pointerId);
};

// Slides along x within [edgeLeftX, edgeRightX].
class DragObject : public DragBehaviour {
public:
    float edgeLeftX = 0, edgeRightX = 0;

protected:
    void Step(eng::Vec3 w) override;
};

// The same as DragObject with other names for the limits.
class DragObjectX : public DragBehaviour {
public:
    float edgeMinX = 0, edgeMaxX = 0;

protected:
    void Step(eng::Vec3 w) override;
};

// Slides along y within [edgeBottomY, edgeTopY].
class DragObjectY : public DragBehaviour {
public:
    float edgeBottomY = 0, edgeTopY = 0;

protected:
    void Step(eng::Vec3 w) override;
};

// Follows the finger freely; ignores presses while disabled; once closed it never moves again.
class DragObjectAdvance : public DragBehaviour {
public:
    bool closed = false;
    void Close() { closed = true; }

protected:
    bool AcceptsPress() const override { return enabled(); }
    void Step(eng::Vec3 w) override;
};

// Follows the finger but never below minY; once closed it never moves again.
class DragObjectAdvanceMinY : public DragBehaviour {
public:
    bool closed = false;
    eng::Vec3 tempPos;
    float minY = 0;
    void Close() { closed = true; }

protected:
    void Step(eng::Vec3 w) override;
};

// Clock hands turned by a finger circling the clock; events after whole clockwise turns.
class DragClock : public eng::Component, public eng::IPointerDownHandler, public eng::IDragHandler, public eng::IPointerUpHandler {
public:
    VoidEvent m_voidEvent;
    VoidEvent m_TriggerHourEvent;
    int triggerEventCount = 1;
    int curEventCount = 0;
    float needRounds = 0;
    eng::Ref<eng::GameObject> hourObject;
    eng::Ref<eng::GameObject> minuteObject;
    float baseAngle = 0;
    bool isClockWise = true;
    float lastAng = 0;
    float lastMinAng = 0;
    int curHour = 0;

    void OnEnable() override;
    void Start() override;
    void OnPointerDown(const eng::PointerEventData& d) override;
    void OnDrag(const eng::PointerEventData& d) override;
    void OnPointerUp(const eng::PointerEventData&) override {}
    void Validate(eng::LoadContext& ctx) const override;

private:
    float PointerAngle(eng::Vec2 screen) const;
};
