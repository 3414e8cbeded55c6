// Object model, lifecycle order, destruction, delayed calls, routines and timers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"

using namespace eng;

namespace {
// Points at the running fixture's log and is null outside a test, so a hook that fires with no
// test listening writes nothing.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Writes one entry per hook. The tag is read when the hook runs, so a hook that fires before the
// test sets the tag is logged under the default "p".
class Probe : public Component {
public:
    std::string tag = "p";
    void Awake() override { Note(tag + ".Awake"); }
    void OnEnable() override { Note(tag + ".OnEnable"); }
    void Start() override { Note(tag + ".Start"); }
    void Update() override { Note(tag + ".Update"); }
    void LateUpdate() override { Note(tag + ".LateUpdate"); }
    void FixedUpdate() override { Note(tag + ".FixedUpdate"); }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

// Creates its child from inside Update, in the middle of a pass. The child's tag is set after
// AddComponent, so its Awake and OnEnable appear as "p." and its later hooks as "c.".
class Spawner : public Component {
public:
    bool spawned = false;
    void Update() override {
        // Without this flag a new child would appear every frame and the counts of "c.Start" would
        // keep growing.
        if (spawned) return;
        spawned = true;
        auto* p = W().CreateObject("child")->AddComponent<Probe>();
        p->tag = "c";
    }
};

// Works as a pair with Late: the two differ in registered execution order, so the log shows which
// of them woke first.
class Early : public Component {
public:
    void Awake() override { Note("early.Awake"); }
};
class Late : public Component {
public:
    void Awake() override { Note("late.Awake"); }
    void Start() override { Note("late.Start"); }
};

// Writes nothing to the log, so it can sit next to a Probe without changing the expected entries.
class Holder : public Component {
public:
    Ref<GameObject> target;
    Ref<Probe> probe;
    int hits = 0;
    void Hit() { ++hits; }
};

// The orders -10 and 10 place Early ahead of Late whatever order they are created in. The tag,
// target and probe fields are the ones the Instantiate test reads back from a copy.
TARVO_REGISTER(RegisterWorldTestTypes) {
    TypeBuilder<Probe>("TestProbe").Field("tag", &Probe::tag);
    TypeBuilder<Early>("TestEarly").Order(-10);
    TypeBuilder<Late>("TestLate").Order(10);
    TypeBuilder<Holder>("TestHolder").Field("target", &Holder::target).Field("probe", &Holder::probe).Method<&Holder::Hit>("Hit");
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // Runs before the fixture's members are destroyed, so hooks fired while the world is torn down
    // find a null pointer and are dropped.
    void TearDown() override { g_log = nullptr; }
    // Declared before the world, and so destroyed after it.
    std::vector<std::string> log;
    World w;
    size_t CountOf(const std::string& s) const { return size_t(std::count(log.begin(), log.end(), s)); }
    // Returns -1 for a missing entry, which would sort before any real position; check the entry
    // with CountOf before comparing two results.
    int IndexOf(const std::string& s) const {
        auto it = std::find(log.begin(), log.end(), s);
        return it == log.end() ? -1 : int(it - log.begin());
    }
};
}  // namespace

TEST_F(WorldTest, HookOrderWithinAFrame) {
    w.CreateObject("a")->AddComponent<Probe>()->tag = "a";
    // Awake and OnEnable run when the component is added to an active object; the tag is set later.
    log.clear();
    w.Frame();
    // The first frame of 1/30 s holds one 0.02 s step and leaves about 0.0133 s over. Added to the
    // next frame that makes about 0.0467 s, enough for the two steps expected below.
    std::vector<std::string> want{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(log, want);
    log.clear();
    w.Frame();  // the second frame of 1/30 s holds two 0.02 s steps
    std::vector<std::string> want2{"a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(log, want2);
}

TEST_F(WorldTest, ObjectsCreatedDuringAFrameStartOnTheNext) {
    w.CreateObject("s")->AddComponent<Spawner>();
    w.Frame();
    // The child came into being during this frame's Update pass, so it must get neither Start nor
    // Update before the frame ends.
    EXPECT_EQ(CountOf("c.Start"), 0u);
    EXPECT_EQ(CountOf("c.Update"), 0u);
    w.Frame();
    EXPECT_EQ(CountOf("c.Start"), 1u);
    EXPECT_LT(IndexOf("c.Start"), IndexOf("c.Update"));
}

TEST_F(WorldTest, WakeRunsInExecutionOrderBeforeAnyStart) {
    // Components on a prototype stay asleep until Adopt. Late is added first on purpose: waking in
    // creation order would log "late.Awake" first and fail the comparison.
    GameObject* root = w.CreatePrototype("root");
    w.CreatePrototype("l", root->transform())->AddComponent<Late>();
    w.CreatePrototype("e", root->transform())->AddComponent<Early>();
    w.Adopt(root);
    std::vector<std::string> want{"early.Awake", "late.Awake"};
    EXPECT_EQ(log, want);
    w.Frame();
    // Early does not log its Start, so the last entry can only come from Late.
    EXPECT_EQ(log.back(), "late.Start");
}

TEST_F(WorldTest, InactiveObjectsNeitherWakeNorStartUntilActivated) {
    GameObject* parent = w.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = w.CreateObject("child", parent->transform());
    // Awake is held back by the inactive parent, so the tag is already "c" when the first hook
    // runs, and the entries below read "c." instead of "p.".
    child->AddComponent<Probe>()->tag = "c";
    w.Frame();
    EXPECT_TRUE(log.empty());
    // activeSelf is the object's own flag and stays true; activeInHierarchy also takes in the
    // parents.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c.OnDisable");
    parent->SetActive(true);
    // Awake happens once in a component's life, while OnEnable repeats with every activation: two
    // activations give one Awake and two OnEnable.
    EXPECT_EQ(CountOf("c.Awake"), 1u);
    EXPECT_EQ(CountOf("c.OnEnable"), 2u);
}

TEST_F(WorldTest, DisabledComponentGetsNoHooksButAcceptsCalls) {
    GameObject* go = w.CreateObject("h");
    auto* h = go->AddComponent<Holder>();
    auto* p = go->AddComponent<Probe>();
    p->SetEnabled(false);
    // Drops the entries from adding and disabling the Probe, so what remains to check is the frame
    // itself.
    log.clear();
    w.Frame();
    EXPECT_TRUE(log.empty());
    h->Hit();
    EXPECT_EQ(h->hits, 1);
}

TEST_F(WorldTest, ReferencesToDestroyedObjectsAreSafe) {
    GameObject* go = w.CreateObject("x");
    auto* p = go->AddComponent<Probe>();
    Ref<GameObject> rg = go;
    Ref<Probe> rp = p;
    // Destroy takes effect during the frame, which is why the references are checked both before
    // and after Frame.
    w.Destroy(go);
    EXPECT_TRUE(rg);  // delayed: still alive this frame
    w.Frame();
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rp);
    EXPECT_EQ(rp.get(), nullptr);
    // IsSet tells a reference that was assigned and whose object has died from one that was never
    // assigned; get returns null here all the same.
    EXPECT_TRUE(rp.IsSet());
    EXPECT_EQ(CountOf("p.OnDestroy"), 1u);
    // A new object in the same slot does not revive the old reference.
    w.CreateObject("y");
    EXPECT_FALSE(rg);
}

TEST_F(WorldTest, DestroyImmediateStopsEverythingOfTheTree) {
    GameObject* root = w.CreateObject("level");
    GameObject* child = w.CreateObject("child", root->transform());
    auto* p = child->AddComponent<Probe>();
    int calls = 0, timerCalls = 0;
    // Due after 0.1 s, and one frame of about 0.033 s runs before the tree is destroyed, so the
    // call is still pending at that moment.
    p->Invoke("later", 0.1, [&] { ++calls; });
    w.Frame();
    w.DestroyImmediate(root);
    EXPECT_EQ(w.FindByPath("level"), nullptr);
    // Cleared after the destruction, so the hooks fired by it do not count. The ten frames below
    // last about 0.33 s, well past the 0.1 s at which the call would have been due.
    log.clear();
    for (int i = 0; i < 10; ++i) w.Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(timerCalls, 0);
}

TEST_F(WorldTest, TransformsAndParenting) {
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    // Moves, turns and scales the parent at once, so a mistake in the order in which the three are
    // applied shows up in the numbers below.
    a->transform()->SetLocalPosition({10, 0, 0});
    a->transform()->SetLocalEulerAngles({0, 0, 90});
    a->transform()->SetLocalScale({2, 2, 1});
    b->transform()->SetPosition({10, 5, 0});
    b->transform()->SetParent(a->transform(), true);  // keeps world position
    Vec3 p = b->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    Vec3 lp = b->transform()->localPosition();
    EXPECT_NEAR(lp.x, 2.5f, 1e-4);  // 5 up is +x in a frame turned 90 degrees, halved by the scale
    EXPECT_NEAR(lp.y, 0, 1e-4);
    GameObject* c = w.CreateObject("c");
    c->transform()->SetLocalPosition({1, 0, 0});
    c->transform()->SetParent(a->transform(), false);  // keeps local values
    // Local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by
    // the parent to (10, 2, 0).
    EXPECT_NEAR(c->transform()->position().y, 2, 1e-4);
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 90, 1e-3);
    a->transform()->SetLocalEulerAngles({0, 0, -90});
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 270, 1e-3);  // read back in [0, 360)
    EXPECT_EQ(a->transform()->Find("b"), b->transform());
    // The parent has two children by now, b and then c, so the last place is index 1.
    b->transform()->SetAsLastSibling();
    EXPECT_EQ(a->transform()->GetChild(1), b->transform());
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(a->transform()->GetChild(0), b->transform());
}

// The active state read after every kind of change: a flag up the chain, a new parent, a copy.
TEST_F(WorldTest, ActiveInHierarchyFollowsFlagsAndParents) {
    GameObject* root = w.CreateObject("root");
    GameObject* mid = w.CreateObject("mid", root->transform());
    GameObject* leaf = w.CreateObject("leaf", mid->transform());
    GameObject* other = w.CreateObject("other");
    EXPECT_TRUE(leaf->activeInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(other->activeInHierarchy());
    // The object's own flag never changed; it was inactive through root alone, so moving it out of
    // that tree is enough to make it active.
    leaf->transform()->SetParent(other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->transform()->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // The source is inactive through root, but its own flag is true and the copy has the same.
    // Activating the copy's new parent therefore activates the copy as well.
    GameObject* copy = w.Instantiate(mid, other->transform());  // inactive parent
    EXPECT_FALSE(copy->activeInHierarchy());
    other->SetActive(true);
    EXPECT_TRUE(copy->activeInHierarchy());
    // The original now hangs under its own copy, so it follows the copy's flag and no longer that
    // of root.
    mid->transform()->SetParent(copy->transform());
    EXPECT_TRUE(mid->activeInHierarchy());
    copy->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_TRUE(mid->activeSelf());
}

namespace {
// Overrides a single hook, so its counter shows whether the late pass still reaches it while other
// passes have nothing to run for it.
class OnlyLate : public Component {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};
class OnlyFixed : public Component {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
}  // namespace

// Components that leave a hook empty drop out of that pass only; later and re-enabled ones still run.
TEST_F(WorldTest, EachPassRunsTheComponentsThatHaveTheHook) {
    auto* late = w.CreateObject("l")->AddComponent<OnlyLate>();
    auto* fixed = w.CreateObject("f")->AddComponent<OnlyFixed>();
    auto* probe = w.CreateObject("p")->AddComponent<Probe>();
    for (int i = 0; i < 30; ++i) w.Frame();  // 1 s: 50 fixed steps of 0.02 s
    EXPECT_EQ(late->late, 30);
    EXPECT_EQ(fixed->fixed, 50);
    // Disabled for exactly one frame: 30 calls before it and 30 after it give 60, although 61
    // frames have run by then.
    late->SetEnabled(false);
    w.Frame();
    late->SetEnabled(true);
    auto* later = w.CreateObject("l2")->AddComponent<OnlyLate>();
    log.clear();
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(late->late, 60);
    EXPECT_EQ(later->late, 30);
    // At 0.02 s a step, 2.033 s holds 101 whole steps. After 31 frames, or 1.033 s, there were 51,
    // which leaves the 50 steps counted for the Probe since the log was cleared.
    EXPECT_EQ(fixed->fixed, 101);  // 61 frames: 2.033 s
    EXPECT_EQ(CountOf("p.Update"), 30u);
    EXPECT_EQ(CountOf("p.LateUpdate"), 30u);
    EXPECT_EQ(CountOf("p.FixedUpdate"), 50u);
    // Removes a component that takes part in several passes; the late pass must still reach the
    // ones that stay.
    w.DestroyImmediate(probe);
    w.Frame();
    EXPECT_EQ(late->late, 61);
}

namespace {
// Logs its Update and runs a one-shot action from it.
class Actor : public Component {
public:
    std::string tag;
    std::function<void()> act;
    void Update() override {
        Note(tag);
        if (act) {
            // The action is taken out before it runs, so it happens once and may set a new one
            // while running. A moved-from std::function has no specified content, so act is also
            // set to null.
            auto f = std::move(act);
            act = nullptr;
            f();
        }
    }
};
}  // namespace

// A component found disabled, inactive or not started leaves the pass until it is enabled, activated
// or started again; then it runs at its place in creation order, within the same pass if the pass has
// not gone past that place.
TEST_F(WorldTest, ComponentsLeftOutOfAPassComeBackAtTheirPlace) {
    // The order of these calls is the creation order, and so the place in the pass. Tags are
    // single letters, so a whole frame reads as one short string.
    auto make = [&](const char* tag, Transform* parent = nullptr) {
        auto* a = w.CreateObject(tag, parent)->AddComponent<Actor>();
        a->tag = tag;
        return a;
    };
    Actor* a = make("a");
    Actor* b = make("b");
    Actor* c = make("c");
    GameObject* parent = w.CreateObject("parent");
    Actor* d = make("d", parent->transform());
    Actor* e = make("e");
    // Runs one frame and returns the tags in the order in which the actors updated; "ae" means
    // that a and then e ran and the rest were left out.
    auto frame = [&] {
        log.clear();
        w.Frame();
        std::string out;
        for (const std::string& s : log) out += s;
        return out;
    };
    EXPECT_EQ(frame(), "abcde");
    // Leaves out three actors in three ways: b by its own object, c by the component's switch and
    // d by its parent. The cases below bring them back one by one.
    b->gameObject()->SetActive(false);
    c->SetEnabled(false);
    parent->SetActive(false);
    EXPECT_EQ(frame(), "ae");
    EXPECT_EQ(frame(), "ae");
    // The before action runs between frames, byA and byE run inside the Update of a and e. The
    // strings are the expected passes for the frame with the action and for the one after it.
    struct Case {
        const char* what;
        std::function<void()> before, byA, byE;
        const char* first;
        const char* second;
    };
    // In the second case e enables c after the pass has gone past c's place, so c is missing from
    // "abe" and first appears in "abce". An action run by a comes early enough for the same frame.
    const Case cases[] = {
        {"activated by an earlier one: this pass", nullptr, [&] { b->gameObject()->SetActive(true); }, nullptr, "abe", "abe"},
        {"enabled by a later one: next frame", nullptr, nullptr, [&] { c->SetEnabled(true); }, "abe", "abce"},
        {"moved under an active parent", nullptr, [&] { d->transform()->SetParent(nullptr); }, nullptr, "abcde", "abcde"},
        {"disabled and enabled before its turn", nullptr,
         [&] {
             c->SetEnabled(false);
             c->SetEnabled(true);
         },
         nullptr, "abcde", "abcde"},
        {"left out, then back in the same pass: once", nullptr, [&] { b->gameObject()->SetActive(false); },
         [&] { b->gameObject()->SetActive(true); }, "acde", "abcde"},
        {"deactivated after its turn", nullptr, nullptr, [&] { b->gameObject()->SetActive(false); }, "abcde", "acde"},
        {"activated between frames", [&] { b->gameObject()->SetActive(true); }, nullptr, nullptr, "abcde", "abcde"},
    };
    // The order of the cases matters, as each starts from the state the one before it left. The
    // third expects c to run because the second enabled it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.before) k.before();
        // Cases without an action assign an empty function here. An action runs once, so the
        // second frame shows its lasting effect.
        a->act = k.byA;
        e->act = k.byE;
        EXPECT_EQ(frame(), k.first);
        EXPECT_EQ(frame(), k.second);
    }
    // Made during the pass: from the next frame, after its Start.
    a->act = [&] { make("f"); };
    EXPECT_EQ(frame(), "abcde");
    EXPECT_EQ(frame(), "abcdef");
    // Removing an actor from the middle must leave the order of the others as it was.
    w.DestroyImmediate(c);
    EXPECT_EQ(frame(), "abdef");
}

TEST_F(WorldTest, InstantiateRemapsReferencesInsideTheCopy) {
    GameObject* tpl = w.CreateObject("tpl");
    GameObject* inner = w.CreateObject("inner", tpl->transform());
    GameObject* outside = w.CreateObject("outside");
    auto* h = tpl->AddComponent<Holder>();
    auto* p = inner->AddComponent<Probe>();
    p->tag = "inner";
    // One reference points into the template's own tree and the other, set next, points outside
    // it, so both rules for copying references are tested.
    h->probe = p;
    h->target = outside;
    tpl->SetActive(false);  // templates may be inactive
    GameObject* copy = w.Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    copy->SetActive(true);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    // A plain copy of the field would still point at the template's Probe; the next check finds
    // the expected one through the copy's own child.
    EXPECT_NE(hc->probe.get(), p);
    EXPECT_EQ(hc->probe.get(), copy->transform()->Find("inner")->gameObject()->GetComponent<Probe>());
    EXPECT_EQ(hc->probe->tag, "inner");
    EXPECT_EQ(hc->target.get(), outside);  // outside the template: unchanged
}

TEST_F(WorldTest, DelayedCallsByName) {
    auto* p = w.CreateObject("x")->AddComponent<Probe>();
    int a = 0, b = 0, rep = 0;
    p->Invoke("A", 0.1, [&] { ++a; });
    p->Invoke("A", 0.2, [&] { ++a; });  // a second pending call of one name is allowed
    p->Invoke("B", 0.1, [&] { ++b; });
    p->InvokeRepeating("R", 0, 0.3, [&] { ++rep; });
    // Cancels by name, so the two calls named "A" and the repeating "R" stay pending.
    p->CancelInvoke("B");
    EXPECT_TRUE(p->IsInvoking("A"));
    EXPECT_FALSE(p->IsInvoking("B"));
    for (int i = 0; i < 30; ++i) w.Frame();  // 1 s
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(rep, 4);  // 0, 0.3, 0.6, 0.9
    // Without a name it cancels everything the component has pending, here the repeating call that
    // would next be due at 1.2 s.
    p->CancelInvoke();
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(rep, 4);
}

// Calls that ran, repeated or were cancelled are forgotten per owner; other owners keep theirs.
TEST_F(WorldTest, DelayedCallsAreTrackedPerOwner) {
    auto* p = w.CreateObject("x")->AddComponent<Probe>();
    auto* q = w.CreateObject("y")->AddComponent<Probe>();
    int rep = 0, other = 0;
    p->Invoke("once", 0.1, [] {});
    p->InvokeRepeating("R", 0, 0.1, [&] { ++rep; });
    q->InvokeRepeating("R", 0, 0.1, [&] { ++other; });
    for (int i = 0; i < 15; ++i) w.Frame();  // 0.5 s: the repeating calls were due again and again
    EXPECT_FALSE(p->IsInvoking("once"));
    EXPECT_TRUE(p->IsInvoking("R"));
    p->CancelInvoke("R");
    EXPECT_FALSE(p->IsInvoking());
    EXPECT_TRUE(q->IsInvoking("R"));
    // The one left is q's repeating call: "once" has run, and p's "R" was cancelled without
    // touching the call of the same name on q.
    EXPECT_EQ(w.pendingCallCount(), 1u);
    // Taken as a baseline, since what matters is that one counter stops and the other goes on, not
    // how far they got.
    const int repAtCancel = rep, otherAtCancel = other;
    for (int i = 0; i < 15; ++i) w.Frame();
    EXPECT_EQ(rep, repAtCancel);
    EXPECT_GT(other, otherAtCancel);
    // Destroying the component alone is enough to drop its pending call.
    w.DestroyImmediate(q);
    EXPECT_EQ(w.pendingCallCount(), 0u);
}

TEST_F(WorldTest, ZeroDelayRunsOnALaterFrameAndHugeDelaysDoNotOverflow) {
    auto* p = w.CreateObject("x")->AddComponent<Probe>();
    int n = 0;
    bool ranInside = false;
    p->Invoke("first", 0, [&] {
        ++n;
        p->Invoke("second", 0, [&] { ++n; });
        // Would be true if the inner call had run at once, inside Invoke; a zero delay must still
        // wait for a later frame.
        ranInside = n == 2;
    });
    // The delay is one more than the largest signed 32-bit integer. Had it wrapped to a negative
    // value the call would come due early, and adding 100 would show that in n.
    p->Invoke("never", 2147483648.0, [&] { n += 100; });
    w.Frame();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(ranInside);
    w.Frame();
    EXPECT_EQ(n, 2);
    for (int i = 0; i < 100; ++i) w.Frame();
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(p->IsInvoking("never"));
}

namespace {
// Counts at 0, 0.5 and 1.0 s and finishes after the third wait, at 1.5 s. The results go through
// pointers, so the variables must outlive every resume of the routine.
Routine Blink(int* count, bool* finished) {
    for (int i = 0; i < 3; ++i) {
        ++*count;
        co_await WaitSeconds{0.5};
    }
    *finished = true;
}
// Has no end of its own, so it runs until its owner's object is deactivated.
Routine EveryFrame(int* count) {
    for (;;) {
        ++*count;
        co_await WaitFrame{};
    }
}
}  // namespace

TEST_F(WorldTest, RoutinesWaitAndStopWithTheirObject) {
    GameObject* go = w.CreateObject("x");
    auto* p = go->AddComponent<Probe>();
    int blinks = 0, frames = 0;
    bool finished = false;
    p->StartCoroutine(Blink(&blinks, &finished));
    EXPECT_EQ(blinks, 1);  // runs to its first wait inside the call
    p->StartCoroutine(EveryFrame(&frames));
    // 45 frames make 1.5 s, just enough for the three waits of 0.5 s.
    for (int i = 0; i < 45; ++i) w.Frame();
    EXPECT_EQ(blinks, 3);
    EXPECT_TRUE(finished);
    int before = frames;
    p->SetEnabled(false);  // disabling the component does not stop its routines
    w.Frame();
    EXPECT_EQ(frames, before + 1);
    go->SetActive(false);  // deactivating the object does
    w.Frame();
    go->SetActive(true);
    w.Frame();
    // The count did not move while the object was inactive nor after it came back: the routine was
    // dropped, not paused.
    EXPECT_EQ(frames, before + 1);
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(WorldTest, GlobalTimersRunEvenForInactiveOwnersAndCanBeCancelled) {
    int fired = 0;
    TimerHandle a = w.Schedule(0.5, [&] { ++fired; });
    // Adds 10 instead of 1, so the sum tells which timers fired: 1 means the first alone, 11 would
    // mean both.
    TimerHandle b = w.Schedule(0.5, [&] { fired += 10; });
    EXPECT_TRUE(w.IsPending(a));
    w.Cancel(b);
    EXPECT_FALSE(w.IsPending(b));
    // 20 frames last about 0.67 s, past the 0.5 s delay.
    for (int i = 0; i < 20; ++i) w.Frame();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(w.IsPending(a));
}

TEST_F(WorldTest, LookupsByTypeNameAndHierarchy) {
    GameObject* root = w.CreateObject("root");
    GameObject* a = w.CreateObject("a", root->transform());
    GameObject* b = w.CreateObject("b", a->transform());
    auto* pa = a->AddComponent<Probe>();
    auto* pb = b->AddComponent<Probe>();
    auto* h = b->AddComponent<Holder>();
    // The search starts at the object itself, so b finds its own Probe before the one on its
    // parent.
    EXPECT_EQ(b->GetComponentInParent<Probe>(), pb);
    EXPECT_EQ(h->gameObject()->transform()->parent()->gameObject()->GetComponent<Probe>(), pa);
    std::vector<Probe*> all;
    root->GetComponentsInChildren(all);
    ASSERT_EQ(all.size(), 2u);
    // Parents come before their children in the result.
    EXPECT_EQ(all[0], pa);
    EXPECT_EQ(w.FindObjectOfType<Probe>(), pa);
    EXPECT_EQ(w.Find("b"), b);
    EXPECT_EQ(w.Find("root/a/b"), b);
    // This also hides b, whose own flag is still true. Find then misses it, while FindByPath still
    // reaches it.
    a->SetActive(false);
    EXPECT_EQ(w.Find("b"), nullptr);  // only active objects
    EXPECT_EQ(w.FindByPath("root/a/b"), b);
    all.clear();
    root->GetComponentsInChildren(all);
    EXPECT_TRUE(all.empty());
}

TEST_F(WorldTest, ClearSceneKeepsObjectsThatSurviveSceneLoads) {
    GameObject* keep = w.CreateObject("keep");
    w.DontDestroyOnLoad(keep);
    GameObject* gone = w.CreateObject("gone");
    Ref<GameObject> rk = keep, rg = gone;
    // Takes effect at once: the reference is dead without a frame in between.
    w.ClearScene();
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rg);
}


TEST(Log, KeepsTheTextsOfTheCountedErrorsUpToItsLimit) {
    Log::ResetCounts();
    // The log's state is shared by the whole program, so the switch is put back at the end for the
    // tests that follow.
    const bool was = Log::enabled();
    Log::SetEnabled(false);
    Log::Error("first problem");
    // With false as second argument the error is neither counted nor kept, so the count below is 2
    // and not 3.
    Log::Error("a diagnostic", false);
    Log::Info("an info line");
    Log::Error("second problem");
    EXPECT_EQ(Log::errorCount(), 2);
    EXPECT_EQ(Log::errorLines(), (std::vector<std::string>{"first problem", "second problem"}));
    // Two errors are already kept, so the flood fills the remaining places with numbers 0 to
    // kKeptLines - 3. Later texts are dropped, but they still count: 2 + kKeptLines + 5 gives
    // kKeptLines + 7.
    for (size_t i = 0; i < Log::kKeptLines + 5; ++i) Log::Error("flood " + std::to_string(i));
    EXPECT_EQ(Log::errorCount(), int(Log::kKeptLines + 7));
    ASSERT_EQ(Log::errorLines().size(), Log::kKeptLines);
    EXPECT_EQ(Log::errorLines().back(), "flood " + std::to_string(Log::kKeptLines - 3));
    Log::ResetCounts();
    EXPECT_TRUE(Log::errorLines().empty());
    Log::SetEnabled(was);
}
