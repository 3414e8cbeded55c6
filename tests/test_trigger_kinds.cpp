// The trigger kinds' own watching: counters, sequences, intervals, timers, solid contacts, pointer.
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scripting/Triggers.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

namespace {

// Pairs a trigger with a record of its void events: fired counts them and at holds the game time
// of each, so at[k] belongs to firing k + 1. Place wires the listener, and the fixture's Make
// keeps the record until the test ends.
template <class T>
struct Placed {
    T* t;
    int fired = 0;
    std::vector<double> at;
};

template <class T>
Placed<T>* Place(World& w, const std::string& name = "Trap", Vec3 pos = {}) {
    // The listener keeps this address, so the record is on the heap, where it stays put until it
    // is deleted. The caller owns it.
    auto* p = new Placed<T>();
    GameObject* go = w.CreateObject(name);
    go->transform()->SetPosition(pos);
    p->t = go->AddComponent<T>();
    Listen(p->t->m_voidEvent, [p] {
        ++p->fired;
        p->at.push_back(W().time());
    });
    return p;
}

class TriggerKinds : public ::testing::Test {
protected:
    World w;
    // The body runs before the members are destroyed, so w still exists while the records go. No
    // frame may run from here on, because the listeners still hold the records' addresses.
    ~TriggerKinds() override {
        for (auto& d : owned_) d();
    }
    template <class T>
    Placed<T>* Make(const std::string& name = "Trap", Vec3 pos = {}) {
        Placed<T>* p = Place<T>(w, name, pos);
        owned_.push_back([p] { delete p; });
        return p;
    }

private:
    // Each record has its own type Placed<T>, so deleters are stored instead of pointers and one
    // list can serve every trigger kind.
    std::vector<std::function<void()>> owned_;
};

TEST_F(TriggerKinds, CounterJudgesAndCounts) {
    struct Case {
        int need;
        std::vector<char> ops;  // 'a' AddCount1, 'j' Judge
        int fires;
    };
    // AddCount1 judges after counting, and the goal is met at needCount or above. With {3, a a j a
    // a} the counts 1 and 2 and the judge at 2 do not fire, then 3 and 4 do, which makes two. With
    // {1, a j} the add fires and the judge fires again.
    const std::vector<Case> cases = {
        {0, {'j'}, 1}, {1, {'j'}, 0}, {1, {'a', 'j'}, 2}, {3, {'a', 'a', 'j', 'a', 'a'}, 2}, {2, {'a', 'a', 'a'}, 2},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        auto* p = Make<TriggerCounter>();
        p->t->needCount = cases[i].need;
        w.Frame();
        for (char op : cases[i].ops) op == 'a' ? p->t->AddCount1() : p->t->Judge();
        EXPECT_EQ(p->fired, cases[i].fires);
    }
}

TEST_F(TriggerKinds, CountersReturnToZeroOnlyAtInitialisation) {
    auto* p = Make<TriggerCounter>();
    p->t->needCount = 2;
    w.Frame();
    p->t->AddCount1();
    p->t->ResetTrigger();
    EXPECT_EQ(p->t->curCount, 1);  // the base reset leaves the kind's counter alone
    // The 1 kept through the reset makes this the second count, so the goal of 2 is met.
    p->t->AddCount1();
    EXPECT_EQ(p->fired, 1);
    p->t->Init();
    EXPECT_EQ(p->t->curCount, 0);
}

TEST_F(TriggerKinds, NumberQueueFollowsTheSequenceAndIgnoresNumbersAfterIt) {
    auto* p = Make<TriggerNumberQueue>();
    int errors = 0;
    Listen(p->t->onErrorEvent, [&] { ++errors; });
    p->t->numberList = {3, 1, 4};
    w.Frame();
    struct Step {
        int number, index, errors, fires;
    };
    // The list is 3, 1, 4. The wrong 9 raises an error but leaves the index at 1, so entry goes on
    // with 1 and does not start over. The 4 completes the list and fires. With the index at 3,
    // further numbers neither fire nor count as errors.
    const Step steps[] = {{3, 1, 0, 0}, {9, 1, 1, 0}, {1, 2, 1, 0}, {4, 3, 1, 1}, {4, 3, 1, 1}, {7, 3, 1, 1}};
    for (const auto& s : steps) {
        p->t->AddNumber(s.number);
        EXPECT_EQ(p->t->curIndex, s.index) << "after " << s.number;
        EXPECT_EQ(errors, s.errors) << "after " << s.number;
        EXPECT_EQ(p->fired, s.fires) << "after " << s.number;
    }
}

TEST_F(TriggerKinds, NumberQueueWithNothingToEnterOrABrokenIndexNeverFires) {
    LogCapture log;
    auto* empty = Make<TriggerNumberQueue>();
    auto* broken = Make<TriggerNumberQueue>("Broken");
    broken->t->numberList = {1};
    broken->t->curIndex = 5;
    w.Frame();
    empty->t->AddNumber(0);
    broken->t->AddNumber(1);
    // Neither counter can go below zero, so a sum of 0 shows that both stayed silent.
    EXPECT_EQ(empty->fired + broken->fired, 0);
    EXPECT_EQ(log.ErrorsContaining("Broken' AddNumber: curIndex 5"), 1);
}

TEST_F(TriggerKinds, IntervalRepeatsFromStartEvenWhileTheCountRefuses) {
    struct Case {
        float interval, startDelay;
        int maxCount;
        double until;
        std::vector<double> expect;
    };
    // An interval of 0 fires once and does not repeat. A start delay shifts the whole chain, as in
    // 0.5, 1.5, 2.5. With a maximum of 2 the repetitions from 1.0 on are refused.
    const std::vector<Case> cases = {
        {0, 0, INT_MAX, 3, {0}},
        {1, 0, INT_MAX, 2.5, {0, 1, 2}},
        {1, 0.5f, INT_MAX, 2.6, {0.5, 1.5, 2.5}},
        {0.5f, 0, 2, 2.1, {0, 0.5}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        auto* p = Make<TriggerInterval>();
        p->t->interval = cases[i].interval;
        p->t->startDelay = cases[i].startDelay;
        p->t->triggerMaxCount = cases[i].maxCount;
        p->t->triggerOnStart = true;
        const double t0 = w.time() + 1.0 / 30;  // starts in the next frame
        RunUntil(w, t0 + cases[i].until);
        ASSERT_EQ(p->at.size(), cases[i].expect.size());
        for (size_t k = 0; k < p->at.size(); ++k) EXPECT_NEAR(p->at[k] - t0, cases[i].expect[k], 1e-6);
        if (cases[i].maxCount == 2) {
            // The run stopped about 2.1 s after the start. With the count cleared, the repetition
            // at 2.5 fires, and the one at 3.0 lies beyond the extra 0.5 s, so the total is 3.
            p->t->ResetTrigger();  // the chain kept going: the next repetition fires again
            RunUntil(w, w.time() + 0.5);
            EXPECT_EQ(p->fired, 3);
        }
        W().Destroy(p->t->gameObject());
        w.Frame();
    }
}

TEST_F(TriggerKinds, EachWiredIntervalCallStartsAnotherChain) {
    auto* p = Make<TriggerInterval>();
    p->t->interval = 1;
    w.Frame();
    p->t->Trigger();
    p->t->Trigger();
    EXPECT_EQ(p->fired, 2);
    // The extra 0.01 s carries the run past the repetition of both chains. Each call fired at once
    // and then repeats on its own, giving 2 + 2.
    RunUntil(w, w.time() + 1.01);
    EXPECT_EQ(p->fired, 4);
}

TEST_F(TriggerKinds, TimerKindsFireOncePerScheduling) {
    auto* timer = Make<TriggerTimer>("Timer");
    timer->t->delayTime = 0.5f;
    auto* onEnable = Make<TriggerOnEnable>("OnEnable");
    onEnable->t->delayTime = 0.3f;
    auto* onDisable = Make<TriggerOnDisable>("OnDisable");
    onDisable->t->delayTime = 0.2f;
    w.Frame();
    // Starting up schedules nothing for this kind; its timer begins when the object is deactivated
    // further down.
    EXPECT_FALSE(w.IsPending(onDisable->t->timer));
    RunUntil(w, 1);
    EXPECT_EQ(timer->fired, 1);
    EXPECT_EQ(onEnable->fired, 1);
    EXPECT_EQ(onDisable->fired, 0);
    // Switching the object off and on again schedules the enable kind a second time, which
    // accounts for its second firing at 0.3 s after this point.
    onEnable->t->gameObject()->SetActive(false);
    onEnable->t->gameObject()->SetActive(true);
    onDisable->t->gameObject()->SetActive(false);  // fires although its object is inactive by then
    RunUntil(w, 2);
    EXPECT_EQ(onEnable->fired, 2);
    EXPECT_EQ(onDisable->fired, 1);
    EXPECT_EQ(timer->fired, 1);
    // The timer does not repeat by itself. Init schedules it anew at 2 s, so it is due at about
    // 2.5 s, inside the next run.
    timer->t->Init();
    RunUntil(w, 3);
    EXPECT_EQ(timer->fired, 2);
}

TEST_F(TriggerKinds, TimerCallbackOfADestroyedTriggerDoesNothing) {
    auto* p = Make<TriggerTimer>();
    p->t->delayTime = 0.5f;
    w.Frame();
    W().Destroy(p->t->gameObject());
    RunUntil(w, 1);
    // Only the record is read here. It outlives the destroyed trigger, so p->t must not be used
    // any more.
    EXPECT_EQ(p->fired, 0);
}

TEST_F(TriggerKinds, TrafficLightRunsOneCycleThenFires) {
    auto* p = Make<TriggerLight>("Light");
    SpriteRenderer* lamps[3];
    const char* names[3] = {"Red", "Yellow", "Green"};
    for (int i = 0; i < 3; ++i) lamps[i] = w.CreateObject(names[i])->AddComponent<SpriteRenderer>();
    p->t->redSprite = lamps[0];
    p->t->yellowSprite = lamps[1];
    p->t->greenSprite = lamps[2];
    p->t->redTime = 1;
    p->t->yellowTime = 0.5f;
    p->t->greenTime = 1;
    // The colours are compared for equality, so these literals must match the trigger's values.
    // Dim yellow is not half of lit yellow: its green part is 0.5, not about 0.46.
    const Color red{1, 0, 0, 1}, redDim{0.5f, 0, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1},
        yellowDim{0.5f, 0.5f, 0, 1}, green{0, 1, 0, 1}, greenDim{0, 0.5f, 0, 1};
    struct Phase {
        double at;
        Color r, y, g;
        int fired;
    };
    // Starts in frame 1, waits a frame, then red 1 s, yellow 0.5 s, green 1 s.
    const Phase phases[] = {
        {0.5, red, yellowDim, greenDim, 0}, {1.3, redDim, yellow, greenDim, 0}, {2.0, redDim, yellowDim, green, 0},
        {2.7, redDim, yellowDim, green, 1}, {6, redDim, yellowDim, green, 1},
    };
    // With frames of 1/30 s the cycle starts near 0.07 s, so red ends near 1.07, yellow near 1.57
    // and green near 2.57, when the trigger fires. The samples lie clear of these changes, and the
    // one at 6 s shows that green stays lit with no second firing.
    for (const auto& ph : phases) {
        RunUntil(w, ph.at);
        EXPECT_EQ(lamps[0]->color, ph.r) << "at " << ph.at;
        EXPECT_EQ(lamps[1]->color, ph.y) << "at " << ph.at;
        EXPECT_EQ(lamps[2]->color, ph.g) << "at " << ph.at;
        EXPECT_EQ(p->fired, ph.fired) << "at " << ph.at;
    }
    // The new cycle starts at about 6 s and needs 2.5 s, so the run to 10 s holds exactly one more
    // firing.
    p->t->Init();  // a new cycle only with a new initialisation
    RunUntil(w, 10);
    EXPECT_EQ(p->fired, 2);
}

TEST_F(TriggerKinds, TrafficLightWithoutALampDoesNotRun) {
    LogCapture log;
    auto* p = Make<TriggerLight>("Light");
    w.Frame();
    RunUntil(w, 2);
    EXPECT_EQ(p->fired, 0);
    EXPECT_EQ(log.ErrorsContaining("Light' InitTrigger: redSprite is not set (no light cycle)"), 1);
}

// Builds a contact by hand so that a test can call the handlers directly, without a physics step.
// Just the other object, its transform and one contact normal are filled in.
Collision2D Hit(GameObject* other, Vec2 normal) {
    Collision2D c;
    c.gameObject = other;
    c.transform = other->transform();
    c.contactCount = 1;
    c.contacts[0].normal = normal;
    return c;
}

TEST_F(TriggerKinds, BottomFiresOnlyOnAHeadButtFromDirectlyBelow) {
    struct Case {
        const char* what;
        Vec2 normal;
        // The exact info line expected for this direction, or nullptr where no direction matches
        // and nothing may be logged at that level.
        const char* line;
        int fires;
    };
    const Case cases[] = {
        {"from below", {0, 1}, "++++++++++++++从下方碰撞", 1},
        {"landing on it", {0, -1}, "++++++++++++++从上方碰撞", 0},
        {"from the left", {-1, 0}, "++++++++++++++从左边碰撞", 0},
        {"from the right", {1, 0}, "++++++++++++++从右边碰撞", 0},
        {"corner", {0.70710678f, 0.70710678f}, nullptr, 0},
    };
    auto* p = Make<TriggerCollisionBottom>("Block", {0, 2, 0});
    GameObject* unit = w.CreateObject("Unit");
    GameObject* stone = w.CreateObject("Stone");
    w.Frame();
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        // A new capture for each case starts with empty lists, so the exact comparison of infos
        // sees this contact alone.
        LogCapture log;
        p->fired = 0;
        p->t->OnCollisionEnter2D(Hit(unit, cs.normal));
        EXPECT_EQ(p->fired, cs.fires);
        if (cs.line) EXPECT_EQ(log.infos, std::vector<std::string>{cs.line});
        else EXPECT_TRUE(log.infos.empty());
        // The other object's name is logged on every contact, matching or not (not counted as a problem).
        p->t->OnCollisionEnter2D(Hit(stone, {0, 1}));
        // The stone arrives with the normal that does fire for the unit, so its name alone is what
        // refuses it.
        EXPECT_EQ(p->fired, cs.fires);
        EXPECT_EQ(log.ErrorsContaining("Stone"), 1);
    }
}

TEST_F(TriggerKinds, SolidContactKindsCompareNamesAndPivots) {
    LogCapture log;
    auto* collision = Make<TriggerCollision>("Plate");
    collision->t->targetName2 = "Box";
    auto* top = Make<TriggerCollisionTop>("Top", {0, 1, 0});
    auto* count = Make<TriggerCollisionCount>("Count");
    count->t->needCount = 3;
    auto* exit = Make<TriggerCollisionExit>("Exit");
    GameObject* unit = w.CreateObject("Unit");
    GameObject* box = w.CreateObject("Box");
    GameObject* unitLower = w.CreateObject("unit");  // names are case-sensitive
    w.Frame();

    // These kinds do not look at the normal, so a zero one will do. "Unit" and the second name
    // "Box" both fire, and lower-case "unit" does not, which leaves 2.
    collision->t->OnCollisionEnter2D(Hit(unit, {}));
    collision->t->OnCollisionEnter2D(Hit(box, {}));
    collision->t->OnCollisionEnter2D(Hit(unitLower, {}));
    EXPECT_EQ(collision->fired, 2);

    Transform* passed = nullptr;
    Listen(top->t->m_transformEvent, [&](Transform* t) { passed = t; });
    unit->transform()->SetPosition({0, 1, 0});  // level with the pivot: strict comparison refuses
    top->t->OnCollisionEnter2D(Hit(unit, {}));
    EXPECT_EQ(top->fired, 0);
    unit->transform()->SetPosition({0, 1.01f, 0});
    top->t->OnCollisionEnter2D(Hit(unit, {}));
    EXPECT_EQ(top->fired, 1);
    EXPECT_EQ(passed, unit->transform());  // contact kinds hand the other object on

    const int expect[] = {0, 0, 1, 2};  // the third contact fires, and every later one again
    for (int i = 0; i < 4; ++i) {
        count->t->OnCollisionEnter2D(Hit(unit, {}));
        EXPECT_EQ(count->fired, expect[i]) << "contact " << i + 1;
    }
    // An object with another name is not counted, so curCount stays at the 4 contacts made by the
    // unit.
    count->t->OnCollisionEnter2D(Hit(box, {}));
    EXPECT_EQ(count->t->curCount, 4);

    exit->t->OnCollisionEnter2D(Hit(unit, {}));
    EXPECT_EQ(exit->fired, 0);
    exit->t->OnCollisionExit2D(Hit(unit, {}));
    EXPECT_EQ(exit->fired, 1);
}

TEST_F(TriggerKinds, CollisionCountWithNoGoalFiresOnTheFirstContact) {
    LogCapture log;
    auto* count = Make<TriggerCollisionCount>();
    GameObject* unit = w.CreateObject("Unit");
    w.Frame();
    // needCount keeps its default here, and a single contact is enough to reach it.
    count->t->OnCollisionEnter2D(Hit(unit, {}));
    EXPECT_EQ(count->fired, 1);
}

TEST_F(TriggerKinds, PointerKinds) {
    auto* down = Make<TriggerOnMouseDown>("Down");
    auto* up = Make<TriggerOnMouseUp>("Up");
    auto* press = Make<TriggerOnMousePress>("Press");
    int enters = 0, exits = 0, presses = 0;
    Listen(press->t->m_EnterEvent, [&] { ++enters; });
    Listen(press->t->m_ExitEvent, [&] { ++exits; });
    Listen(press->t->m_PressEvent, [&] { ++presses; });
    w.Frame();

    down->t->OnMouseDown();
    down->t->OnMouseUp();
    up->t->OnMouseDown();
    EXPECT_EQ(down->fired, 1);
    EXPECT_EQ(up->fired, 0);
    up->t->OnMouseUp();
    EXPECT_EQ(up->fired, 1);

    press->t->OnMouseDown();
    EXPECT_TRUE(press->t->isPress);
    w.Frame();
    w.Frame();
    EXPECT_EQ(presses, 2);  // once per late frame while pressed
    // Leaving the object ends the press, so the frame that follows adds no further press event.
    press->t->OnMouseExit();
    w.Frame();
    EXPECT_EQ(presses, 2);
    press->t->OnMouseEnter();
    press->t->OnMouseUp();
    press->t->TriggerEnterEvent();  // wiring: events without touching isPress
    EXPECT_FALSE(press->t->isPress);
    // The enters come from the press, the pointer entering and the wired call. The exits come from
    // the pointer leaving and the release.
    EXPECT_EQ(enters, 3);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(press->fired, 0);  // it never fires by itself
}

}  // namespace
