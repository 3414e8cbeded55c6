// Singletons, the event bus, event objects, pools.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "foundation/Pools.h"
#include "foundation/QuickList.h"

using namespace eng;
using VeskEvent::EventHandler;
using VeskEvent::EventManager;

namespace {
// Checks the foundation classes directly, with no level loaded. Tests that need objects build a
// bare World, and the singletons are looked up or created in it. Listener is the receiver they
// share: handlers bind one of its methods to one instance, and its counter and log show which
// calls arrived and in what order. The plain object pool and QuickList need no World at all.
class Listener : public Component {
public:
    // Optional and not owned. Listeners that share one vector record the order of calls across all
    // of them; with null only the count is kept.
    std::vector<std::string>* order = nullptr;
    std::string tag;
    int got = 0;
    void On(const void*, const VeskEvent::Event& e) {
        ++got;
        if (order) order->push_back(tag + ":" + e.type);
    }
    // Adds 100 so that a call to the wrong method stands out from the single steps of the others.
    void Other(const void*, const VeskEvent::Event&) { got += 100; }
    void Ping() { ++got; }
};
}  // namespace

TEST(Singleton, CreatesOneNamedObjectOnDemand) {
    World w;
    EventManager* a = EventManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "Singleton of VeskEvent.EventManager");
    EXPECT_EQ(EventManager::Instance(), a);
    // Still one root object after two calls, so the second created nothing.
    EXPECT_EQ(w.roots().size(), 1u);
}

TEST(Singleton, FindsTheSceneInstanceAndNeverHandsOutADeadOne) {
    World w;
    auto* placed = w.CreateObject("Bus")->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance(), placed);
    // Destroyed at once, so the very next Instance call already has to come up with a live one.
    w.DestroyImmediate(placed->gameObject());
    EventManager* again = EventManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, placed);
}

TEST(EventBus, RegistrationOrderDuplicatesAndUnregister) {
    World w;
    EventManager* bus = EventManager::Instance();
    std::vector<std::string> order;
    auto* l1 = w.CreateObject("l1")->AddComponent<Listener>();
    auto* l2 = w.CreateObject("l2")->AddComponent<Listener>();
    l1->order = l2->order = &order;
    l1->tag = "1";
    l2->tag = "2";
    // l2 goes first although it was created second, so the expected order can only come from
    // registration. l1 is registered twice and is called twice.
    bus->Register("language_change", EventHandler::Make<&Listener::On>(l2));
    bus->Register("language_change", EventHandler::Make<&Listener::On>(l1));
    bus->Register("language_change", EventHandler::Make<&Listener::On>(l1));
    bus->PushEvent("language_change", nullptr, {});
    EXPECT_EQ(order, (std::vector<std::string>{"2:language_change", "1:language_change", "1:language_change"}));
    // A freshly made handler for the same receiver and method removes one registration.
    bus->UnRegister("language_change", EventHandler::Make<&Listener::On>(l1));
    bus->UnRegister("language_change", EventHandler::Make<&Listener::Other>(l1));  // not registered: nothing
    l1->got = 0;
    bus->PushEvent("language_change", nullptr, {});
    EXPECT_EQ(l1->got, 1);
    bus->UnRegister("language_change", EventHandler::Make<&Listener::On>(l1));
    bus->UnRegister("language_change", EventHandler::Make<&Listener::On>(l2));
    EXPECT_EQ(bus->HandlerCount("language_change"), 0u);
    bus->PushEvent("language_change", nullptr, {});  // nothing runs, nothing fails
    bus->PushEvent("nobody", nullptr, {});
    // Still 1 from the push before the last handlers were removed.
    EXPECT_EQ(l1->got, 1);
}

TEST(EventBus, ChangesDuringAPushAffectOnlyLaterPushes) {
    World w;
    EventManager* bus = EventManager::Instance();
    auto* l = w.CreateObject("l")->AddComponent<Listener>();
    struct Adder : Component {
        Listener* l = nullptr;
        // Registers for the same event that is being pushed at that moment.
        void Add(const void*, const VeskEvent::Event&) { EventManager::Instance()->Register("e", EventHandler::Make<&Listener::On>(l)); }
    };
    auto* adder = w.CreateObject("a")->AddComponent<Adder>();
    adder->l = l;
    bus->Register("e", EventHandler::Make<&Adder::Add>(adder));
    bus->PushEvent("e", nullptr, {});
    EXPECT_EQ(l->got, 0);
    // The first push added l without calling it. This one calls l once, although the adder
    // registers it a second time during the push.
    bus->PushEvent("e", nullptr, {});
    EXPECT_EQ(l->got, 1);
}

TEST(EventObjects, RunTimeListenersAddRemoveAndDeadReceivers) {
    World w;
    VoidEvent ev;
    auto* l = w.CreateObject("l")->AddComponent<Listener>();
    auto d = eng::Delegate<void()>::Make<&Listener::Ping>(l);
    ev.AddListener(d);
    ev.AddListener(d);
    ev.Invoke();
    EXPECT_EQ(l->got, 2);
    // Equal by receiver and method, this new delegate takes out one of the two entries, so the
    // next Invoke adds 1 and not 2.
    ev.RemoveListener(eng::Delegate<void()>::Make<&Listener::Ping>(l));
    ev.Invoke();
    EXPECT_EQ(l->got, 3);
    w.DestroyImmediate(l->gameObject());
    ev.Invoke();  // a destroyed receiver is skipped
    // Invoke skips the dead receiver but does not remove its entry.
    EXPECT_EQ(ev.listenerCount(), 1u);
}

TEST(Pools, SceneObjectPoolKeepsSizePlusOneInRecycleOrder) {
    World w;
    SceneObjectPoolCtrl ctrl("Model", nullptr);
    SceneObjectPool* pool = ctrl.GetPool("Coin");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(ctrl.GetPool("Coin"), pool);
    EXPECT_EQ(ctrl.GetPool(""), nullptr);
    // A Ref turns null once its object is destroyed, which is how the dropped coin is recognised
    // below.
    std::vector<Ref<GameObject>> objs;
    for (int i = 0; i < 12; ++i) {
        GameObject* g = w.CreateObject("coin" + std::to_string(i));
        objs.push_back(g);
        pool->Recycle(g);
    }
    w.Frame();
    // Twelve were recycled and 11 kept: a size of 10 plus one.
    EXPECT_EQ(pool->HeldCount(), 11u);
    EXPECT_FALSE(objs[11]);  // the twelfth was destroyed
    GameObject* first = pool->Get();
    // The coin recycled first comes out first, unlike in the plain pool below.
    EXPECT_EQ(first, objs[0].get());
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pool->Get(), objs[1].get());
}

TEST(Pools, PlainObjectPoolIsLastInFirstOut) {
    // Local to this test, so no other test can have left a Thing in the pool.
    struct Thing {
        int v = 0;
    };
    auto a = std::make_shared<Thing>();
    auto b = std::make_shared<Thing>();
    Core::ObjectPool::Return(a);
    Core::ObjectPool::Return(b);
    EXPECT_EQ(Core::ObjectPool::Take<Thing>(), b);
    EXPECT_EQ(Core::ObjectPool::Take<Thing>(), a);
    EXPECT_NE(Core::ObjectPool::Take<Thing>(), nullptr);  // empty: a new one
    auto l = Core::ObjectPool::TakeListInt();
    l->push_back(3);
    Core::ObjectPool::Return(l);
    // The list went back holding a 3; whichever list is handed out next must be empty.
    EXPECT_TRUE(Core::ObjectPool::TakeListInt()->empty());
}

TEST(QuickList, GrowsTrimsAndRemovesInOrder) {
    QuickList<int> q;
    EXPECT_EQ(q.Capacity(), 8);
    // The ninth element overflows 8 and takes the capacity to 32, not 16; the 33rd then doubles it
    // to 64.
    for (int i = 0; i < 9; ++i) q.Add(i);
    EXPECT_EQ(q.Capacity(), 32);
    for (int i = 9; i < 33; ++i) q.Add(i);
    EXPECT_EQ(q.Capacity(), 64);
    // Remove takes a value and RemoveAt an index. From 0..32, the value 0 goes, index 100 is out
    // of range and changes nothing, and index 0 now drops the 1. That leaves 31 elements starting
    // at 2.
    q.Remove(0);
    q.RemoveAt(100);
    q.RemoveAt(0);
    EXPECT_EQ(q.Count(), 31);
    EXPECT_EQ(q[0], 2);
    QuickList<int> s;
    s.Add(1);
    s.Add(2);
    s.Add(3);
    // Trims the capacity from 8 to the 3 elements in use and returns the list's buffer without
    // copying, so writes through arr would change the list.
    int* arr = s.ToArray();
    EXPECT_EQ(s.Capacity(), 3);
    EXPECT_EQ(arr, &s[0]);  // the list's own buffer
    EXPECT_EQ(arr[2], 3);
    QuickList<int> e;
    // An empty list yields null, so callers must check before reading.
    EXPECT_EQ(e.ToArray(), nullptr);
}
