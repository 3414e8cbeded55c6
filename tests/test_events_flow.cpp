// Event flow helpers: the timed queue, the cycles, run-time copies and the object switch.
#include "scripting/FlowEvents.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

namespace {

// Drives EventQueue through world frames and checks which events ran and when. The fixture's
// listeners write a name and the world time into log, and Expect compares that with a list of
// times counted from the start of the sequence. A frame is 1/30 s, which is why that fraction
// appears in the expected times. The tests after the fixture cover the event cycles, the copying
// of a template and the object switch, most of which act at once and need no frames.
class EventQueueTest : public ::testing::Test {
protected:
    World w;
    EventQueue* q = w.CreateObject("Queue")->AddComponent<EventQueue>();
    std::vector<std::pair<std::string, double>> log;

    // Attaches to whatever queue q points at, so q must be set first. The list gets its full size
    // before listening starts, because growing it later could move the events. Each listener
    // copies i, since the loop variable is gone by the time it runs.
    void Fill(int n) {
        q->eventQueue.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            Listen(q->eventQueue[size_t(i)], [this, i] { log.push_back({"e" + std::to_string(i), W().time()}); });
        Listen(q->OnFinishEvent, [this] { log.push_back({"finish", W().time()}); });
    }
    void Expect(const std::vector<std::pair<std::string, double>>& want, double t0) {
        // A wrong count ends this helper before the loop could read past the end of log.
        ASSERT_EQ(log.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(log[i].first, want[i].first);
            EXPECT_NEAR(log[i].second - t0, want[i].second, 1e-6) << want[i].first;
        }
    }
};

TEST_F(EventQueueTest, RunsEachEventAfterItsPauseThenFinishes) {
    struct Case {
        int events;
        float delay, interval;
        std::vector<std::pair<std::string, double>> want;
    };
    // The delay comes before the first event and the interval after each one, the last included:
    // with 1 and 0.5, e0 is at 1, e2 at 2 and finish at 2.5. An empty queue still finishes, after
    // the delay alone.
    const std::vector<Case> cases = {
        {3, 1, 0.5f, {{"e0", 1}, {"e1", 1.5}, {"e2", 2}, {"finish", 2.5}}},
        {0, 1, 0.5f, {{"finish", 1}}},
        {2, 0, 0, {{"e0", 1.0 / 30}, {"e1", 2.0 / 30}, {"finish", 3.0 / 30}}},  // a pause of 0 still waits a frame
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // A new queue for each case, because the listeners from the case before stay on the old
        // one.
        q = w.CreateObject("Queue")->AddComponent<EventQueue>();
        log.clear();
        Fill(cases[i].events);
        q->delay = cases[i].delay;
        q->eventInterval = cases[i].interval;
        // The world's clock runs on from case to case, so times are taken relative to this.
        const double t0 = w.time();
        q->TriggerEventQueue();
        EXPECT_TRUE(log.empty());  // nothing runs inside the call that scheduled it
        RunUntil(w, t0 + 4);
        Expect(cases[i].want, t0);
    }
}

TEST_F(EventQueueTest, RestartDropsTheRunningSequence) {
    Fill(3);
    q->delay = 0;
    q->eventInterval = 1;
    const double t0 = w.time();
    q->TriggerEventQueue();
    RunUntil(w, t0 + 1.5);  // e0 at 1/30, e1 at 1 + 1/30
    // At 1.5 s the old sequence still owes e2 at 2 + 1/30. The restart must drop it: the expected
    // list goes from e1 straight to a new e0 at 1.5 + 1/30, and e2 comes once, at 3.5 + 1/30.
    q->TriggerEventQueue();
    RunUntil(w, t0 + 6);
    Expect({{"e0", 1.0 / 30}, {"e1", 1 + 1.0 / 30}, {"e0", 1.5 + 1.0 / 30}, {"e1", 2.5 + 1.0 / 30}, {"e2", 3.5 + 1.0 / 30},
            {"finish", 4.5 + 1.0 / 30}},
           t0);
}

TEST_F(EventQueueTest, DisablingDropsThePendingStep) {
    Fill(2);
    q->delay = 0.5f;
    q->TriggerEventQueue();
    q->SetEnabled(false);
    RunUntil(w, 2);
    EXPECT_TRUE(log.empty());
    // Enabling must not bring the dropped step back. The three entries counted below are e0, e1
    // and finish of the new sequence; a revived step would add more.
    q->SetEnabled(true);
    q->TriggerEventQueue();
    RunUntil(w, 4);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, "e0");
}

TEST(EventCycles, InvokeTheirEventsByTurns) {
    World w;
    GameObject* go = w.CreateObject("Cycles");
    auto* two = go->AddComponent<EventTwoEventCycle>();
    auto* three = go->AddComponent<EventThreeEventCycle>();
    std::string seen;
    Listen(two->m_voidOneEvent, [&] { seen += "1"; });
    Listen(two->m_voidTwoEvent, [&] { seen += "2"; });
    // The turns go one, two, one, which gives "121".
    for (int i = 0; i < 3; ++i) two->TriggerEvent();
    EXPECT_EQ(seen, "121");
    two->curIndex = 5;  // any other value: nothing
    two->TriggerEvent();
    EXPECT_EQ(seen, "121");

    seen.clear();
    Listen(three->m_voidOneEvent, [&] { seen += "a"; });
    Listen(three->m_voidThreeEvent, [&] { seen += "c"; });  // the second has no listener: skipped, index advances
    // The four turns are a, the silent second, c, and a again. That gives "aca" and leaves the
    // index at 1, pointing at the second event.
    for (int i = 0; i < 4; ++i) three->TriggerEvent();
    EXPECT_EQ(seen, "aca");
    EXPECT_EQ(three->curIndex, 1);
}

TEST(EventCycles, AnIndexOutsideTheCycleIsALoadError) {
    World w;
    // Index 2 is outside two events (0 and 1) but is the last of three, so only the first cycle is
    // an error. EventCreateObject has its parent and lacks just the template.
    const std::string level = R"({"kind": "level", "root": {"name": "Level_F", "children": [
        {"name": "Cycles", "components": [{"type": "EventTwoEventCycle", "curIndex": 2},
                                          {"type": "EventThreeEventCycle", "curIndex": 2},
                                          {"type": "EventCreateObject", "parentTsf": "Cycles"}]}]}})";
    std::vector<std::string> errors;
    EXPECT_EQ(LoadLevelText(level, errors, "WLevel/Level_F.json"), nullptr);
    const std::vector<std::string> want = {
        "WLevel/Level_F.json: object 'Cycles': component EventTwoEventCycle: field 'curIndex': 2 is not an entry of "
        "'the two events' (2 entries)",
        "WLevel/Level_F.json: object 'Cycles': component EventCreateObject: field 'templateObject': is not set",
    };
    EXPECT_EQ(errors, want);
}

TEST(EventObjects, CreateObjectCopiesTheTemplateActiveAtTheParentsOrigin) {
    World w;
    GameObject* tpl = w.CreateObject("Coin");
    // The positions tell the outcomes apart: a copy that kept its world place would be at (5, 5),
    // one that kept its offset under the parent at (7, 8), and only a zero offset gives (2, 3).
    tpl->transform()->SetPosition({5, 5, 0});
    tpl->SetActive(false);
    GameObject* parent = w.CreateObject("Spawn");
    parent->transform()->SetPosition({2, 3, 0});
    auto* c = parent->AddComponent<EventCreateObject>();
    c->templateObject = tpl;
    c->parentTsf = parent;
    c->CreateObject();
    c->CreateObject();
    ASSERT_EQ(parent->transform()->childCount(), 2u);
    // Child 1 is the second copy, so each call must add a new object. The copy is active and keeps
    // the plain name, while the template itself stays inactive.
    GameObject* copy = parent->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(copy->name(), "Coin");
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->position(), (Vec3{2, 3, 0}));
    EXPECT_FALSE(tpl->activeSelf());
}

TEST(EventObjects, SwitchAndCopyWithoutTheirReferencesLogOneLineEach) {
    World w;
    LogCapture log;
    GameObject* go = w.CreateObject("Switch");
    auto* s = go->AddComponent<NewBehaviourScript>();
    auto* c = go->AddComponent<EventCreateObject>();
    s->SetActive(false);
    // With the parent set, the template is the only reference missing, so the error must name that
    // one.
    c->parentTsf = go;
    c->CreateObject();
    EXPECT_EQ(go->transform()->childCount(), 0u);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("NewBehaviourScript 'Switch' SetActive: obj is not set"), std::string::npos);
    EXPECT_NE(log.errors[1].find("templateObject is not set"), std::string::npos);
    GameObject* door = w.CreateObject("Door");
    s->obj = door;
    // The same call works once obj is set, so the earlier failure left the component usable.
    s->SetActive(false);
    EXPECT_FALSE(door->activeSelf());
}

}  // namespace
