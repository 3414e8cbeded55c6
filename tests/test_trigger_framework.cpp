// The firing rules shared by every trigger: conditions, maximum counts, delays, resets, event order.
#include <climits>

#include "engine/reflect/Register.h"
#include "scripting/Triggers.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

// Level text can name this condition as "TestFixedCondition", which both TriggerValidation tests
// rely on. Only answer is registered as a field, so a level can set the reply but not the asked
// counter.
TARVO_REGISTER(RegisterTriggerTestTypes) {
    TypeBuilder<FixedCondition>("TestFixedCondition").Base<BaseCondition>().Field("answer", &FixedCondition::answer);
}

namespace {

// Each test gets a fresh World holding one trigger on the object "Trap". The listener added in
// SetUp counts its void events in fired and stores their game times in firedAt, and the first
// frame has already run when a test body begins.
class TriggerFramework : public ::testing::Test {
protected:
    World w;
    GameObject* go = w.CreateObject("Trap");
    TriggerCondition* t = go->AddComponent<TriggerCondition>();
    int fired = 0;
    std::vector<double> firedAt;

    void SetUp() override {
        Listen(t->m_voidEvent, [this] {
            ++fired;
            firedAt.push_back(W().time());
        });
        // Since the maximum is captured here, a test that changes triggerMaxCount calls Init()
        // again. Without that, ResetTrigger would bring the older value back.
        w.Frame();  // Start: InitTrigger captures the maximum count
    }
    FixedCondition* AddCondition(bool answer) {
        auto* c = w.CreateObject("Cond")->AddComponent<FixedCondition>();
        c->answer = answer;
        t->conditionList.push_back(c);
        return c;
    }
};

struct CombineCase {
    EContitionType type;
    std::vector<bool> answers;
    bool passes;
};

TEST_F(TriggerFramework, ConditionsCombineFourWays) {
    using E = EContitionType;
    // An empty list passes for every type, OR included. NOT needs all answers false, while
    // NOT_ALL_True only needs one false, so {true, false} is refused by the first and passes the
    // second.
    const std::vector<CombineCase> cases = {
        {E::AND, {}, true},           {E::AND, {true}, true},           {E::AND, {true, false}, false},
        {E::AND, {true, true}, true}, {E::OR, {}, true},                {E::OR, {false, false}, false},
        {E::OR, {false, true}, true}, {E::NOT, {}, true},               {E::NOT, {false, false}, true},
        {E::NOT, {true, false}, false}, {E::NOT_ALL_True, {}, true},    {E::NOT_ALL_True, {true, true}, false},
        {E::NOT_ALL_True, {true, false}, true}, {E::NOT_ALL_True, {false, false}, true},
        {E(7), {false}, true},  // outside the enumeration: passes
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& cs = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        // The same trigger serves all cases, so the conditions of the case before must leave the
        // list or they would take part in this decision.
        t->conditionList.clear();
        t->conditionType = cs.type;
        std::vector<FixedCondition*> conds;
        for (bool a : cs.answers) conds.push_back(AddCondition(a));
        fired = 0;
        // The reset takes triggerCount back to 0 and trigger to false, so the expectations below
        // hold for this case alone and are not running totals.
        t->ResetTrigger();
        t->OnTrigger();
        EXPECT_EQ(fired, cs.passes ? 1 : 0);
        EXPECT_EQ(t->triggerCount, cs.passes ? 1 : 0);
        EXPECT_EQ(t->trigger, cs.passes);
        // No short cut: every condition was asked once and remembers its answer.
        for (size_t k = 0; k < conds.size(); ++k) {
            // NOT with {true, false} shows it: the first answer already decides the result, yet
            // the second condition is asked as well.
            EXPECT_EQ(conds[k]->asked, 1);
            EXPECT_EQ(conds[k]->isSatisfy, cs.answers[k]);
        }
    }
}

TEST_F(TriggerFramework, MaximumCountLimitsFiringsUntilReset) {
    struct Case {
        int max;
        int calls;
        int fires;
    };
    // Zero and negative maxima refuse every call. With {3, 5, 3} the first three of five calls
    // fire and the last two are refused.
    const Case cases[] = {{1, 3, 1}, {0, 2, 0}, {-5, 2, 0}, {3, 5, 3}, {INT_MAX, 4, 4}};
    for (const auto& cs : cases) {
        SCOPED_TRACE("max " + std::to_string(cs.max));
        t->triggerMaxCount = cs.max;
        // Init must come before ResetTrigger. A reset first would write the previous case's
        // captured maximum over cs.max, and Init would then capture that old value.
        t->Init();  // captures the new maximum
        t->ResetTrigger();
        fired = 0;
        for (int i = 0; i < cs.calls; ++i) t->OnTrigger();
        EXPECT_EQ(fired, cs.fires);
        EXPECT_EQ(t->triggerCount, cs.fires);
    }
}

TEST_F(TriggerFramework, ExhaustedTriggerStillAsksItsConditions) {
    t->triggerMaxCount = 1;
    t->Init();
    FixedCondition* c = AddCondition(true);
    t->OnTrigger();
    t->OnTrigger();
    EXPECT_EQ(fired, 1);
    // Both calls reach the condition although the second cannot fire, so a condition that does
    // work when asked does it on refused calls too.
    EXPECT_EQ(c->asked, 2);
}

TEST_F(TriggerFramework, ResetRestoresTheCapturedMaximumAndInvokesResetEvent) {
    int resets = 0;
    Listen(t->m_ResetEvent, [&] { ++resets; });
    t->triggerMaxCount = 1;
    t->Init();
    t->OnTrigger();
    t->triggerMaxCount = 0;  // changed at run time; the reset brings back the captured value
    t->ResetTrigger();
    EXPECT_FALSE(t->trigger);
    EXPECT_EQ(t->triggerCount, 0);
    EXPECT_EQ(t->triggerMaxCount, 1);
    EXPECT_EQ(resets, 1);
    t->OnTrigger();
    // One firing before the reset and one after it: a maximum of 1 applies to each stretch between
    // resets, while fired is the test's own counter and runs on.
    EXPECT_EQ(fired, 2);
}

TEST_F(TriggerFramework, EventsRunInOrderAndImmediateListenersSeeTheOldCount) {
    std::vector<std::string> order;
    std::vector<int> countSeen;
    Listen(t->m_booEvent, [&](bool v) {
        order.push_back(v ? "bool:true" : "bool:false");
        countSeen.push_back(t->triggerCount);
    });
    Listen(t->m_voidEvent, [&] { order.push_back("void"); });
    Listen(t->m_transformEvent, [&](Transform* tr) { order.push_back(tr ? "transform:set" : "transform:null"); });
    t->OnTrigger();
    // The transform is null because OnTrigger was called directly, with no contact that could
    // supply another object.
    EXPECT_EQ(order, (std::vector<std::string>{"bool:true", "void", "transform:null"}));
    // Without a delay the count rises only after the events, so the first firing shows its
    // listeners 0.
    EXPECT_EQ(countSeen, std::vector<int>{0});
    t->delay = 0.2f;
    t->OnTrigger();
    RunUntil(w, w.time() + 0.3);
    ASSERT_EQ(countSeen.size(), 2u);
    EXPECT_EQ(countSeen[1], 2);  // with a delay the count is raised before the events run
}

TEST_F(TriggerFramework, OverlappingDelayedFiringsEachArriveAfterTheirOwnDelay) {
    t->delay = 0.5f;
    const double start = w.time();
    // The calls fall at start, start + 0.1 and start + 0.2, and the last run ends at start + 0.3,
    // before the first firing is due at start + 0.5.
    for (int i = 0; i < 3; ++i) {
        t->OnTrigger();
        RunUntil(w, start + 0.1 * (i + 1));
    }
    // With a delay the count rises at the call, so it is already 3 while no event has arrived.
    EXPECT_EQ(t->triggerCount, 3);
    EXPECT_EQ(fired, 0);
    RunUntil(w, start + 1.0);
    ASSERT_EQ(firedAt.size(), 3u);
    // The arrivals are 0.5, 0.6 and 0.7 after start. A later call neither replaces nor postpones a
    // pending one.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(firedAt[i] - start, 0.5 + 0.1 * i, 1e-6);
}

TEST_F(TriggerFramework, PendingFiringsCountAgainstTheMaximum) {
    t->triggerMaxCount = 2;
    t->Init();
    t->delay = 1;
    t->OnTrigger();
    t->OnTrigger();
    t->OnTrigger();  // refused although no event has run yet
    EXPECT_EQ(t->triggerCount, 2);
    RunUntil(w, w.time() + 1.1);
    EXPECT_EQ(fired, 2);
}

TEST_F(TriggerFramework, PendingFiringIsDroppedWithItsObjectButNotByResetOrClear) {
    struct Case {
        const char* what;
        std::function<void(TriggerCondition*)> act;
        // How many void events are expected once the delay has passed: 0 if the pending firing is
        // dropped, 1 if it survives the action.
        int arrives;
    };
    const std::vector<Case> cases = {
        {"deactivate", [](TriggerCondition* t) { t->gameObject()->SetActive(false); }, 0},
        {"destroy", [](TriggerCondition* t) { W().Destroy(t->gameObject()); }, 0},
        {"disable only", [](TriggerCondition* t) { t->SetEnabled(false); }, 1},
        {"reset", [](TriggerCondition* t) { t->ResetTrigger(); }, 1},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        auto* tr = w.CreateObject("Delayed")->AddComponent<TriggerCondition>();
        int n = 0;
        // The listener refers to n, which lives for one iteration only. The run of 0.6 s below
        // outlasts the 0.5 s delay, so a surviving firing arrives while n still exists.
        Listen(tr->m_voidEvent, [&n] { ++n; });
        w.Frame();
        tr->delay = 0.5f;
        tr->OnTrigger();
        cs.act(tr);
        RunUntil(w, w.time() + 0.6);
        EXPECT_EQ(n, cs.arrives);
    }
}

TEST_F(TriggerFramework, ClearAllEventKeepsCountingButInvokesNothing) {
    int bools = 0;
    Listen(t->m_booEvent, [&](bool) { ++bools; });
    t->delay = 0.3f;
    t->OnTrigger();  // pending across the clear: arrives to no event
    t->ClearAllEvent();
    EXPECT_EQ(t->m_voidEvent.listenerCount(), 0u);
    t->delay = 0;
    t->OnTrigger();
    RunUntil(w, w.time() + 0.5);
    // The count includes both the firing that was pending and the immediate one made after the
    // clear, though neither reached a listener.
    EXPECT_EQ(t->triggerCount, 2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(bools, 0);
}

TEST_F(TriggerFramework, EmptyConditionSlotRefusesTheFiringWithOneLine) {
    LogCapture log;
    // A condition that answers true fills slot 0, so the refusal can only come from the empty slot
    // 1 and the logged index is tested as well.
    AddCondition(true);
    t->conditionList.push_back(nullptr);
    t->OnTrigger();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(t->triggerCount, 0);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Trap"), std::string::npos);
    EXPECT_NE(log.errors[0].find("conditionList slot 1"), std::string::npos);
}

TEST_F(TriggerFramework, TriggerAllFiresEachEntryWithItsOwnRules) {
    auto* all = go->AddComponent<TriggerAll>();
    std::vector<TriggerCondition*> ts;
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 3; ++i) {
        auto* tr = w.CreateObject("T" + std::to_string(i))->AddComponent<TriggerCondition>();
        // The index is copied for each listener while counts is shared by reference. The vector
        // keeps its size of 3, so its elements do not move.
        Listen(tr->m_voidEvent, [&counts, i] { ++counts[size_t(i)]; });
        ts.push_back(tr);
        all->triggers.push_back(tr);
    }
    auto* no = w.CreateObject("No")->AddComponent<FixedCondition>();
    no->answer = false;
    ts[1]->conditionList.push_back(no);
    w.Frame();
    all->TriggerAllTriggers();
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 1}));

    LogCapture log;
    // The list becomes T0, empty, T1, T2. T1 still refuses because of its own condition, so counts
    // goes from {1, 0, 1} to {2, 0, 2}.
    all->triggers.insert(all->triggers.begin() + 1, nullptr);
    all->TriggerAllTriggers();  // the empty slot is reported and skipped; the others still fire
    EXPECT_EQ(counts, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(log.ErrorsContaining("triggers slot 1 is empty"), 1);
}

TEST(TriggerValidation, LevelWithEmptySlotsIsRefusedNamingFileObjectAndField) {
    World w;
    const std::string level = R"({"kind": "level", "root": {"name": "Level_T", "children": [
        {"name": "Cond", "components": [{"type": "TestFixedCondition"}]},
        {"name": "Gate", "components": [
            {"type": "TriggerCondition", "conditionList": ["Cond", null]},
            {"type": "TriggerAll", "triggers": [null]},
            {"type": "TriggerNumberQueue", "numberList": [], "curIndex": 2}
        ]}]}})";
    std::vector<std::string> errors;
    GameObject* root = LoadLevelText(level, errors, "WLevel/Level_T.json");
    EXPECT_EQ(root, nullptr);
    auto has = [&](const std::string& s) {
        for (auto& e : errors)
            if (e.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("WLevel/Level_T.json: object 'Gate': component TriggerCondition: field 'conditionList': slot 1 is empty"));
    EXPECT_TRUE(has("component TriggerAll: field 'triggers': slot 0 is empty"));
    EXPECT_TRUE(has("component TriggerNumberQueue: field 'numberList': is empty"));
    EXPECT_TRUE(has("component TriggerNumberQueue: field 'curIndex'"));
    // The loader gathers every problem before refusing the level. The four are the empty
    // conditionList slot, the empty triggers slot, the empty numberList and the curIndex of 2 that
    // does not fit it.
    EXPECT_EQ(errors.size(), 4u);
}

TEST(TriggerValidation, WellFormedLevelLoadsAndFiresThroughItsBindings) {
    World w;
    const std::string level = R"({"kind": "level", "root": {"name": "Level_T", "children": [
        {"name": "Cond", "components": [{"type": "TestFixedCondition", "answer": true}]},
        {"name": "Door", "active": true},
        {"name": "Gate", "components": [
            {"type": "TriggerCounter", "needCount": 2, "triggerMaxCount": 1, "conditionList": ["Cond"],
             "conditionType": "AND", "m_voidEvent": [{"call": "Door.SetActive", "arg": false}]}
        ]}]}})";
    std::vector<std::string> errors;
    GameObject* root = LoadLevelText(level, errors);
    ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors[0]);
    w.Frame();
    auto* counter = root->transform()->Find("Gate")->gameObject()->GetComponent<TriggerCounter>();
    GameObject* door = root->transform()->Find("Door")->gameObject();
    // The first call brings the counter to 1 of 2, so the door stays active. The second reaches 2,
    // the condition "Cond" agrees, and the bound call switches the door off.
    counter->AddCount1();
    EXPECT_TRUE(door->activeSelf());
    counter->AddCount1();
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(counter->triggerCount, 1);
}

}  // namespace
