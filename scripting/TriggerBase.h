#pragma once
// The trigger framework: a trigger decides *when*, its conditions *if*, and the events it invokes
// reach the event components that say *what*.
#include <climits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "foundation/Events.h"

// How a trigger combines its conditions.
enum class EContitionType : int { AND = 0, OR = 1, NOT = 2, NOT_ALL_True = 3 };

// One yes/no question about the level or the game, asked by triggers. No side effects.
class BaseCondition : public eng::Component {
public:
    bool isSatisfy = false;

    virtual bool VerifyCondition() = 0;
    // Evaluates the condition and remembers the answer in isSatisfy.
    bool IsSatisfy() { return isSatisfy = VerifyCondition(); }
};

class TriggerBase : public eng::Component {
public:
    BoolEvent m_booEvent;
    VoidEvent m_voidEvent;
    TransformEvent m_transformEvent;
    float delay = 0;
    bool trigger = false;
    int triggerMaxCount = INT_MAX;
    int tempTriggerMaxCount = 0;
    int triggerCount = 0;
    std::vector<eng::Ref<BaseCondition>> conditionList;
    EContitionType conditionType = EContitionType::AND;
    VoidEvent m_ResetEvent;

    virtual void InitTrigger();
    virtual void UpdateTrigger() {}
    virtual void ResetTrigger();

    void Init() { InitTrigger(); }
    // The firing decision: conditions, then the count, then (after `delay`) the events.
    void OnTrigger() { Fire(nullptr); }
    // Combines the condition list by conditionType; an empty list passes.
    bool VerifyCondition();
    // Drops the three firing events (and their run-time listeners): firings still count.
    void ClearAllEvent();
    bool eventsCleared() const { return eventsCleared_; }

    void Start() override { InitTrigger(); }
    void LateUpdate() override { UpdateTrigger(); }
    void Validate(eng::LoadContext& ctx) const override;

protected:
    // OnTrigger for kinds that know the other object: it is handed to m_transformEvent.
    void Fire(eng::Transform* other);
    void TriggerEventFinal(eng::Transform* other);

private:
    eng::Routine DelayedFire(eng::Ref<eng::GameObject> other, bool hadOther);
    bool eventsCleared_ = false;
};

// Fires a list of triggers at once; each applies its own conditions, count and delay.
class TriggerAll : public eng::Component {
public:
    std::vector<eng::Ref<TriggerBase>> triggers;

    void TriggerAllTriggers();
    void Validate(eng::LoadContext& ctx) const override;
};
