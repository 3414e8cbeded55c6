/*
 * Decides whether a trigger may fire and then invokes its events. A call passes the conditions,
 * then the count limit, then an optional wait, and ends in TriggerEventFinal, the one place where
 * the three firing events go out. InitTrigger must run before ResetTrigger, because it saves the
 * limit that a reset restores. The group trigger just calls OnTrigger on its members.
 */
#include "scripting/TriggerBase.h"

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "game/RunEnd.h"
#include "scripting/Check.h"

using namespace eng;

void TriggerBase::InitTrigger() { tempTriggerMaxCount = triggerMaxCount; }

// While tempTriggerMaxCount is still 0, a reset sets the limit to 0 and no firing passes. Delayed
// firings already waiting are not cancelled. The reset event comes last, so its listeners see the
// fresh counters.
void TriggerBase::ResetTrigger() {
    trigger = false;
    triggerCount = 0;
    triggerMaxCount = tempTriggerMaxCount;
    m_ResetEvent.Invoke();
}

bool TriggerBase::VerifyCondition() {
    if (conditionList.empty()) return true;
    int passed = 0;
    for (size_t i = 0; i < conditionList.size(); ++i) {
        BaseCondition* c = conditionList[i].get();
        if (!c) {
            scripting::Fault(this, "OnTrigger", "conditionList slot " + std::to_string(i) + " is empty", "not fired");
            return false;
        }
        if (c->IsSatisfy()) ++passed;  // every condition is asked, even when the answer is known
    }
    const int n = int(conditionList.size());
    // With 3 conditions of which 2 hold, AND and NOT fail while OR and NOT_ALL_True pass.
    switch (conditionType) {
        case EContitionType::AND: return passed == n;
        case EContitionType::OR: return passed > 0;
        case EContitionType::NOT: return passed == 0;
        case EContitionType::NOT_ALL_True: return passed < n;
    }
    return true;  // a value outside the enumeration passes
}

void TriggerBase::Fire(Transform* other) {
    if (!VerifyCondition()) return;
    // Tested after the conditions, so their isSatisfy values are refreshed even when the limit is
    // used up.
    if (triggerCount >= triggerMaxCount) return;
    if (delay > 0) StartCoroutine(DelayedFire(other ? other->gameObject() : nullptr, other != nullptr));
    else TriggerEventFinal(other);
    // Counted when the firing is accepted, not when a delayed one goes out: with limit 1, a second
    // call during the wait is refused.
    trigger = true;
    ++triggerCount;
}

Routine TriggerBase::DelayedFire(Ref<GameObject> other, bool hadOther) {
    // The object may vanish during the wait; the events then still go out, with a null transform.
    co_await WaitSeconds{delay};
    GameObject* go = other.get();
    TriggerEventFinal(hadOther && go ? go->transform() : nullptr);
}

void TriggerBase::TriggerEventFinal(Transform* other) {
    // Checked here and not in Fire, so firings after ClearAllEvent still count and delayed ones
    // already waiting stay silent.
    if (eventsCleared_) return;
    EndCauseScope cause(this);  // what these events end, this trigger ended
    m_booEvent.Invoke(true);
    m_voidEvent.Invoke();
    m_transformEvent.Invoke(other);
}

// m_ResetEvent keeps its listeners, and no method here undoes the clearing.
void TriggerBase::ClearAllEvent() {
    if (eventsCleared_) return;
    m_booEvent.RemoveAllListeners();
    m_voidEvent.RemoveAllListeners();
    m_transformEvent.RemoveAllListeners();
    eventsCleared_ = true;
}

void TriggerBase::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Slots("conditionList", conditionList); }

void TriggerAll::TriggerAllTriggers() {
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (TriggerBase* t = triggers[i].get()) t->OnTrigger();
        else scripting::Fault(this, "TriggerAllTriggers", "triggers slot " + std::to_string(i) + " is empty", "slot skipped");
    }
}

void TriggerAll::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Slots("triggers", triggers); }

TARVO_REGISTER(RegisterTriggerFramework) {
    RegisterEnum<EContitionType>("EContitionType", {{"AND", 0}, {"OR", 1}, {"NOT", 2}, {"NOT_ALL_True", 3}});
    TypeBuilder<BaseCondition>("BaseCondition").Field("isSatisfy", &BaseCondition::isSatisfy);
    TypeBuilder<TriggerBase>("TriggerBase")
        .Field("m_booEvent", &TriggerBase::m_booEvent)
        .Field("m_voidEvent", &TriggerBase::m_voidEvent)
        .Field("m_transformEvent", &TriggerBase::m_transformEvent)
        .Field("delay", &TriggerBase::delay)
        .Field("trigger", &TriggerBase::trigger)
        .Field("triggerMaxCount", &TriggerBase::triggerMaxCount)
        .Field("tempTriggerMaxCount", &TriggerBase::tempTriggerMaxCount)
        .Field("triggerCount", &TriggerBase::triggerCount)
        .Field("conditionList", &TriggerBase::conditionList)
        .Field("conditionType", &TriggerBase::conditionType)
        .Field("m_ResetEvent", &TriggerBase::m_ResetEvent)
        .Method<&TriggerBase::InitTrigger>("InitTrigger")
        .Method<&TriggerBase::UpdateTrigger>("UpdateTrigger")
        .Method<&TriggerBase::ResetTrigger>("ResetTrigger")
        .Method<&TriggerBase::Init>("Init")
        .Method<&TriggerBase::OnTrigger>("OnTrigger")
        .Method<&TriggerBase::ClearAllEvent>("ClearAllEvent");
    TypeBuilder<TriggerAll>("TriggerAll")
        .Field("triggers", &TriggerAll::triggers)
        .Method<&TriggerAll::TriggerAllTriggers>("TriggerAllTriggers");
}
