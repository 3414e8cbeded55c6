#pragma once
// Event flow helpers: a timed queue of events, event cycles, making objects at run time, switching one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Events.h"

// Invokes its events one after another: `delay` before the first, `eventInterval` between them,
// then OnFinishEvent. Disabling drops the pending step.
class EventQueue : public eng::Component {
public:
    std::vector<VoidEvent> eventQueue;
    float eventInterval = 0;
    float delay = 0;
    VoidEvent OnFinishEvent;
    int curEventIndex = 0;

    // Starts over from the first event (a running sequence is dropped).
    void TriggerEventQueue();
    // One step: the next event, or the finish event once all have run.
    void TriggerSingleEvent();
    void OnDisable() override { CancelInvoke(); }

private:
    eng::ObjectId startedBy_;  // what started the sequence, for the run report
};

// Invokes its two events by turns.
class EventTwoEventCycle : public eng::Component {
public:
    VoidEvent m_voidOneEvent;
    VoidEvent m_voidTwoEvent;
    int curIndex = 0;
    void TriggerEvent();
    void Validate(eng::LoadContext& ctx) const override;
};

// Invokes its three events by turns.
class EventThreeEventCycle : public eng::Component {
public:
    VoidEvent m_voidOneEvent;
    VoidEvent m_voidTwoEvent;
    VoidEvent m_voidThreeEvent;
    int curIndex = 0;
    void TriggerEvent();
    void Validate(eng::LoadContext& ctx) const override;
};

// Makes an active copy of templateObject at the origin of parentTsf.
class EventCreateObject : public eng::Component {
public:
    eng::Ref<eng::GameObject> templateObject;
    eng::Ref<eng::GameObject> parentTsf;
    void CreateObject();
    void Validate(eng::LoadContext& ctx) const override;
};

// Fires a copy of bulletObject (it carries a 2D rigid body) from startPoint with addForce.
class EventFireObject : public eng::Component {
public:
    eng::Ref<eng::GameObject> bulletObject;
    eng::Ref<eng::GameObject> startPoint;
    eng::Vec2 addForce;
    void Fire();
    void Validate(eng::LoadContext& ctx) const override;
};

// Switches obj on and off.
class NewBehaviourScript : public eng::Component {
public:
    eng::Ref<eng::GameObject> obj;
    void SetActive(bool isActive);
    void Validate(eng::LoadContext& ctx) const override;
};
