// Counter, interval, timer, number-sequence, relay and pointer kinds.
#include "engine/reflect/Register.h"
#include "scripting/Check.h"
#include "scripting/Triggers.h"
#include "game/RunEnd.h"

using namespace eng;

// Decides when the counter, interval, timer and number-sequence kinds call OnTrigger, and when the
// pointer-press kind invokes its own events. Counters and the sequence keep their progress in
// curCount and curIndex, the interval kind re-arms itself through Invoke, and the timed kinds put
// a callback on the world's scheduler. The InitTrigger overrides run the base version first and
// then set up their own state.
void TriggerCounter::InitTrigger() {
    TriggerBase::InitTrigger();
    curCount = 0;
}

void TriggerCounter::AddCount1() {
    ++curCount;
    // Not reset after firing: with needCount 2 the first call does nothing, and the second, third
    // and later ones each call OnTrigger.
    if (curCount >= needCount) OnTrigger();
}

void TriggerCounter::Judge() {
    if (curCount >= needCount) OnTrigger();
}

void TriggerInterval::InitTrigger() {
    TriggerBase::InitTrigger();
    // Without triggerOnStart the chain begins only when something calls Trigger.
    if (!triggerOnStart) return;
    if (startDelay > 0) Invoke("Trigger", startDelay, [this] { Trigger(); });
    else Trigger();
}

// Fires first and schedules afterwards: called at 0 s with interval 1, it fires at about 0, 1 and
// 2 s. An interval of 0 or less gives a single firing.
void TriggerInterval::Trigger() {
    OnTrigger();
    // Each call keeps its own chain going, also while the count refuses the firings.
    if (interval > 0) Invoke("Trigger", interval, [this] { Trigger(); });
}

void TimedTriggerBase::ScheduleFiring() {
    if (!World::Exists()) return;
    // The callback outlives this call, so it holds a Ref and looks the trigger up again when it
    // runs.
    Ref<TimedTriggerBase> self(this);
    timer = W().Schedule(delayTime, [self] {
        TimedTriggerBase* t = self.get();
        if (!t) return;  // the trigger went away with its level
        // Cancelled before OnTrigger, because a firing may lead to a new ScheduleFiring, which
        // overwrites timer; cancelling afterwards would hit the new one.
        W().Cancel(t->timer);
        t->OnTrigger();
    });
}

void TriggerTimer::InitTrigger() {
    TriggerBase::InitTrigger();
    ScheduleFiring();
}

void TriggerNumberQueue::AddNumber(int number) {
    const int n = int(numberList.size());
    // curIndex equal to n is allowed and means complete. The check also protects the numberList
    // access below.
    if (curIndex < 0 || curIndex > n) {
        scripting::Fault(this, "AddNumber", "curIndex " + std::to_string(curIndex) + " is outside numberList");
        return;
    }
    if (curIndex == n) return;  // complete (or empty): further numbers are ignored
    // With numberList {3, 1, 2}, 3 and 1 bring curIndex to 2, a 5 invokes onErrorEvent and leaves
    // it there, and 2 brings it to 3, which fires.
    if (number == numberList[size_t(curIndex)]) ++curIndex;
    else InvokeAsCause(this, onErrorEvent);
    if (curIndex == n) OnTrigger();
}

void TriggerNumberQueue::Validate(LoadContext& ctx) const {
    TriggerBase::Validate(ctx);
    scripting::Checker ck(ctx);
    ck.NonEmpty("numberList", numberList.size());
    if (curIndex < 0 || size_t(curIndex) > numberList.size())
        ck.Problem("curIndex", std::to_string(curIndex) + " is outside 'numberList' (" + std::to_string(numberList.size()) + " entries)");
}

// Reached from both pointer enter and pointer down, so moving onto the object and then pressing
// invokes m_EnterEvent twice.
void TriggerOnMousePress::Enter() {
    isPress = true;
    InvokeAsCause(this, m_EnterEvent);
}

void TriggerOnMousePress::Exit() {
    isPress = false;
    InvokeAsCause(this, m_ExitEvent);
}

void TriggerOnMousePress::UpdateTrigger() {
    if (isPress) InvokeAsCause(this, m_PressEvent);
}

TARVO_REGISTER(RegisterTriggerKinds) {
    TypeBuilder<TriggerCounter>("TriggerCounter")
        .Base<TriggerBase>()
        .Field("needCount", &TriggerCounter::needCount)
        .Field("curCount", &TriggerCounter::curCount)
        .Method<&TriggerCounter::AddCount1>("AddCount1")
        .Method<&TriggerCounter::Judge>("Judge");
    TypeBuilder<TriggerInterval>("TriggerInterval")
        .Base<TriggerBase>()
        .Field("interval", &TriggerInterval::interval)
        .Field("triggerOnStart", &TriggerInterval::triggerOnStart)
        .Field("startDelay", &TriggerInterval::startDelay)
        .Method<&TriggerInterval::Trigger>("Trigger");
    // The timed kinds register TriggerBase as their base, so the inherited delayTime is listed for
    // each of them.
    TypeBuilder<TriggerTimer>("TriggerTimer").Base<TriggerBase>().Field("delayTime", &TriggerTimer::delayTime);
    TypeBuilder<TriggerOnEnable>("TriggerOnEnable").Base<TriggerBase>().Field("delayTime", &TriggerOnEnable::delayTime);
    TypeBuilder<TriggerOnDisable>("TriggerOnDisable").Base<TriggerBase>().Field("delayTime", &TriggerOnDisable::delayTime);
    TypeBuilder<TriggerNumberQueue>("TriggerNumberQueue")
        .Base<TriggerBase>()
        .Field("onErrorEvent", &TriggerNumberQueue::onErrorEvent)
        .Field("numberList", &TriggerNumberQueue::numberList)
        .Field("curIndex", &TriggerNumberQueue::curIndex)
        .Method<&TriggerNumberQueue::AddNumber>("AddNumber");
    TypeBuilder<TriggerCondition>("TriggerCondition").Base<TriggerBase>();
    TypeBuilder<TriggerOnMouseDown>("TriggerOnMouseDown").Base<TriggerBase>();
    TypeBuilder<TriggerOnMouseUp>("TriggerOnMouseUp").Base<TriggerBase>();
    TypeBuilder<TriggerOnMousePress>("TriggerOnMousePress")
        .Base<TriggerBase>()
        .Field("m_PressEvent", &TriggerOnMousePress::m_PressEvent)
        .Field("m_EnterEvent", &TriggerOnMousePress::m_EnterEvent)
        .Field("m_ExitEvent", &TriggerOnMousePress::m_ExitEvent)
        .Field("isPress", &TriggerOnMousePress::isPress)
        .Method<&TriggerOnMousePress::TriggerEnterEvent>("TriggerEnterEvent")
        .Method<&TriggerOnMousePress::TriggerExitEvent>("TriggerExitEvent");
}
