/*
 * Turns single calls into timed sequences, alternating events and changes to objects. EventQueue
 * drives itself through a named timer: each step invokes one event and schedules the next, until
 * the finish event closes the chain. The cycles keep their place in curIndex between calls. The
 * components that work on referenced objects log a missing one and do nothing, and Validate
 * reports such references and bad cycle indexes at load.
 */
#include "scripting/FlowEvents.h"

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "game/RunEnd.h"
#include "scripting/Check.h"

using namespace eng;

void EventQueue::TriggerEventQueue() {
    // Must be read now: the scope that names the cause has ended by the time the timer runs a
    // step.
    startedBy_ = EndCauseScope::Current();
    // Without this, a restart would leave two chains advancing the same index.
    CancelInvoke("TriggerSingleEvent");
    curEventIndex = 0;
    // With delay 1, eventInterval 0.5 and three events, the steps fall at about 1, 1.5 and 2
    // seconds, and the finish event at 2.5, since it waits one interval too.
    Invoke("TriggerSingleEvent", delay, [this] { TriggerSingleEvent(); });
}

void EventQueue::TriggerSingleEvent() {
    // The steps run later than what started them: that stays the cause of what they end (else the queue).
    EndCauseScope queue(this);
    // Has to come after the queue's own scope, because the innermost one wins; a null id leaves
    // the queue as the cause.
    EndCauseScope started(startedBy_);
    // An empty queue goes straight to the finish event once the delay is over.
    if (curEventIndex >= 0 && size_t(curEventIndex) < eventQueue.size()) {
        eventQueue[size_t(curEventIndex)].Invoke();
        ++curEventIndex;
        Invoke("TriggerSingleEvent", eventInterval, [this] { TriggerSingleEvent(); });
    } else {
        // Nothing is scheduled here, which ends the chain. The index stays past the last event, so
        // calling this step directly again repeats the finish event.
        OnFinishEvent.Invoke();
    }
}

void EventTwoEventCycle::TriggerEvent() {
    // A level may set the starting index: from 1 the calls give two, one, two.
    if (curIndex == 0) {
        m_voidOneEvent.Invoke();
        curIndex = 1;
    } else if (curIndex == 1) {
        m_voidTwoEvent.Invoke();
        curIndex = 0;
    }
}

// A cycle index outside its events would leave the cycle silent for good.
void EventTwoEventCycle::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Index("curIndex", curIndex, 2, "the two events"); }

// TriggerEvent ignores an index other than 0, 1 or 2 and leaves it unchanged, so a wrong start
// value has to be caught at load.
void EventThreeEventCycle::Validate(LoadContext& ctx) const {
    scripting::Checker(ctx).Index("curIndex", curIndex, 3, "the three events");
}

// From 0, four calls give one, two, three, one.
void EventThreeEventCycle::TriggerEvent() {
    switch (curIndex) {
        case 0:
            m_voidOneEvent.Invoke();
            curIndex = 1;
            break;
        case 1:
            m_voidTwoEvent.Invoke();
            curIndex = 2;
            break;
        case 2:
            m_voidThreeEvent.Invoke();
            curIndex = 0;
            break;
        default: break;
    }
}

void EventCreateObject::CreateObject() {
    GameObject* tpl = scripting::Need(this, templateObject, "templateObject", "CreateObject");
    // Looked up before either result is tested, so two missing references are both logged by one
    // call.
    GameObject* parent = scripting::Need(this, parentTsf, "parentTsf", "CreateObject");
    if (!tpl || !parent) return;
    GameObject* copy = W().Instantiate(tpl, parent->transform());
    // Set after parenting, so the copy sits at the parent's origin wherever the template stands.
    copy->transform()->SetLocalPosition({0, 0, 0});
    // The template may be kept switched off in the level; the copy is switched on either way.
    copy->SetActive(true);
}

void EventCreateObject::Validate(LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Required("templateObject", templateObject);
    ck.Required("parentTsf", parentTsf);
}

void NewBehaviourScript::SetActive(bool isActive) {
    if (GameObject* go = scripting::Need(this, obj, "obj", "SetActive")) go->SetActive(isActive);
}

void NewBehaviourScript::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("obj", obj); }

TARVO_REGISTER(RegisterFlowEvents) {
    // curEventIndex is registered too, but TriggerEventQueue sets it to 0, so a preset value
    // counts only when TriggerSingleEvent is called directly.
    TypeBuilder<EventQueue>("EventQueue")
        .Field("eventQueue", &EventQueue::eventQueue)
        .Field("eventInterval", &EventQueue::eventInterval)
        .Field("delay", &EventQueue::delay)
        .Field("OnFinishEvent", &EventQueue::OnFinishEvent)
        .Field("curEventIndex", &EventQueue::curEventIndex)
        .Method<&EventQueue::TriggerEventQueue>("TriggerEventQueue")
        .Method<&EventQueue::TriggerSingleEvent>("TriggerSingleEvent");
    TypeBuilder<EventTwoEventCycle>("EventTwoEventCycle")
        .Field("m_voidOneEvent", &EventTwoEventCycle::m_voidOneEvent)
        .Field("m_voidTwoEvent", &EventTwoEventCycle::m_voidTwoEvent)
        .Field("curIndex", &EventTwoEventCycle::curIndex)
        .Method<&EventTwoEventCycle::TriggerEvent>("TriggerEvent");
    TypeBuilder<EventThreeEventCycle>("EventThreeEventCycle")
        .Field("m_voidOneEvent", &EventThreeEventCycle::m_voidOneEvent)
        .Field("m_voidTwoEvent", &EventThreeEventCycle::m_voidTwoEvent)
        .Field("m_voidThreeEvent", &EventThreeEventCycle::m_voidThreeEvent)
        .Field("curIndex", &EventThreeEventCycle::curIndex)
        .Method<&EventThreeEventCycle::TriggerEvent>("TriggerEvent");
    TypeBuilder<EventCreateObject>("EventCreateObject")
        .Field("templateObject", &EventCreateObject::templateObject)
        .Field("parentTsf", &EventCreateObject::parentTsf)
        .Method<&EventCreateObject::CreateObject>("CreateObject");
    TypeBuilder<NewBehaviourScript>("NewBehaviourScript")
        .Field("obj", &NewBehaviourScript::obj)
        .Method<&NewBehaviourScript::SetActive>("SetActive");
}
