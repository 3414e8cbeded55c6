// 2D physics through the real frame loop: resting, contact normals and counts, overlaps of every body
// pairing, safe callbacks, queries, forces, constraints, body types and determinism.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TileMap.h"

using namespace eng;

namespace {

// Counts and records every physics notification its object receives.
struct Recorder : Component {
    // Stays are counted per physics step, not per frame, and a frame can hold more than one step.
    // Tests therefore compare them with a Stepper's count or a bound instead of a number of
    // frames.
    int enter = 0, stay = 0, exit = 0, tEnter = 0, tStay = 0, tExit = 0;
    std::vector<Vec2> enterNormals;
    std::vector<std::string> enterOthers, triggerOthers;
    // Optional hooks that let a test act from inside the notification. They run after the counting
    // and recording, so the records are complete even when the hook destroys the other object.
    std::function<void(const Collision2D&)> onEnter;
    std::function<void(Collider2D*)> onTriggerEnter;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++enter;
        // A contact normal has length 1, so {99, 99} can match no expected value: a collision
        // reported without contact points fails the comparison instead of reading a point that is
        // not there.
        enterNormals.push_back(c.contactCount > 0 ? c.GetContact(0).normal : Vec2{99, 99});
        enterOthers.push_back(c.gameObject->name());
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay2D(const Collision2D&) override { ++stay; }
    void OnCollisionExit2D(const Collision2D&) override { ++exit; }
    void OnTriggerEnter2D(Collider2D* o) override {
        ++tEnter;
        triggerOthers.push_back(o->gameObject()->name());
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay2D(Collider2D*) override { ++tStay; }
    void OnTriggerExit2D(Collider2D*) override { ++tExit; }
};

// Runs a function in every FixedUpdate; counts the steps.
struct Stepper : Component {
    // Raised before fn is called, so fn sees 1 in the first FixedUpdate. FixedUpdate runs ahead of
    // the physics step it belongs to.
    int steps = 0;
    std::function<void(int)> fn;
    void FixedUpdate() override {
        ++steps;
        if (fn) fn(steps);
    }
};

// None adds no Rigidbody2D at all: the collider stands alone and behaves as static. Static adds a
// body component of the static type, which is a different path through the engine.
enum class Kind { None, Dynamic, Kinematic, Static };

class PhysicsTest : public ::testing::Test {
protected:
    // The physics settings are global, so a test that changes one, such as the trigger switch for
    // queries, must not pass it on. They are put back before the world exists and again after it
    // has gone.
    void SetUp() override {
        Physics2D::ResetSettings();
        w = std::make_unique<World>();
    }
    void TearDown() override {
        w.reset();
        Physics2D::ResetSettings();
    }
    // Places the object before giving it physics, so its body and collider start at pos. The body
    // is added before the collider, which belongs to it from the start;
    // RigidbodyAddedLaterTakesOverTheColliders covers the opposite order.
    GameObject* Make(const std::string& name, Vec2 pos, Kind kind, Vec2 size = {1, 1}, bool trigger = false) {
        GameObject* go = w->CreateObject(name);
        go->transform()->SetPosition(pos);
        if (kind != Kind::None) {
            auto* rb = go->AddComponent<Rigidbody2D>();
            rb->SetBodyType(kind == Kind::Dynamic ? RigidbodyType2D::Dynamic
                            : kind == Kind::Kinematic ? RigidbodyType2D::Kinematic
                                                      : RigidbodyType2D::Static);
        }
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // The top face lies at y 0.5, so an unscaled, upright 1x1 box rests with its centre at y 1.
    // Many expected heights below come from this.
    GameObject* Floor() { return Make("Floor", {0, 0}, Kind::None, {40, 1}); }
    // A frame lasts 1/30 s and a physics step 0.02 s, so three frames make five steps, and a
    // single frame runs one or two.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w->Frame();
    }
    std::unique_ptr<World> w;
};

TEST_F(PhysicsTest, DroppedBoxRestsOnTheFloorAtItsHeight) {
    Floor();
    GameObject* box = Make("Box", {0, 4}, Kind::Dynamic);
    auto* rec = box->AddComponent<Recorder>();
    Frames(90);  // 3 s
    // Floor top 0.5, box half-height 0.5: the centre rests at 1 (Box2D lets it sink by at most its slop).
    EXPECT_NEAR(box->transform()->position().y, 1.0f, 0.006f);
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(rec->enter, 1);
    EXPECT_EQ(rec->exit, 0);
    // The 90 frames make about 150 steps. More than 100 stays means the box lands within the first
    // third and goes on reporting its contact long after it has come to rest.
    EXPECT_GT(rec->stay, 100);
    // The transform shows the simulated position.
    EXPECT_EQ(box->transform()->position().y, box->GetComponent<Rigidbody2D>()->position().y);
}

// One approach to the 2x2 block at the origin. The block's own expected normal is the negative of
// moverNormal, so a case stores just one of them. In "off centre" the mover spans x 0.4 to 1.4 and
// overhangs the block's edge at 1, yet the normal must still be straight up.
struct NormalCase {
    const char* name;
    Vec2 start, velocity;
    Vec2 moverNormal;  // expected at the mover: from the block toward the mover
};

TEST_F(PhysicsTest, FirstContactNormalPointsTowardTheReceiverExactly) {
    const NormalCase cases[] = {
        {"from above", {0, 3}, {0, -6}, {0, 1}},
        {"from below", {0, -3}, {0, 6}, {0, -1}},
        {"from the left", {-3, 0}, {6, 0}, {-1, 0}},
        {"from the right", {3, 0}, {-6, 0}, {1, 0}},
        {"from above, off centre", {0.9f, 3}, {0, -6}, {0, 1}},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The world is shared by the cases, so the previous block and mover must go first. The
        // recorders are new in each round and start from zero.
        w->ClearScene();
        GameObject* block = Make("Block", {0, 0}, Kind::None, {2, 2});
        auto* blockRec = block->AddComponent<Recorder>();
        GameObject* mover = Make("Mover", c.start, Kind::Dynamic);
        auto* rb = mover->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        // Without gravity the sideways movers stay on their line, and with rotation frozen the
        // off-centre hit cannot tilt the box. Both are needed for normals that can be compared
        // exactly.
        rb->SetFreezeRotation(true);
        rb->SetVelocity(c.velocity);
        auto* rec = mover->AddComponent<Recorder>();
        Frames(20);
        // Stops here when the contact is missing, because the lines below index the first recorded
        // entry.
        ASSERT_EQ(rec->enter, 1);
        ASSERT_EQ(blockRec->enter, 1);
        EXPECT_EQ(rec->enterNormals[0], c.moverNormal);
        EXPECT_EQ(blockRec->enterNormals[0], -c.moverNormal);
        EXPECT_EQ(rec->enterOthers[0], "Block");
        EXPECT_EQ(blockRec->enterOthers[0], "Mover");
    }
}

TEST_F(PhysicsTest, CircleOnACornerGivesASlantedNormal) {
    GameObject* block = Make("Block", {0, 0}, Kind::None, {2, 2});
    auto* blockRec = block->AddComponent<Recorder>();
    GameObject* ball = w->CreateObject("Ball");
    ball->transform()->SetPosition(Vec2{-2, 2});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    // The ball flies along the diagonal from (-2, 2) straight at the block's corner (-1, 1). The
    // corner is 1.41 away and the radius is 0.5, so they touch after about 0.91 units, with a
    // normal near (0.71, -0.71).
    rb->SetVelocity({4, -4});
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    Frames(20);
    ASSERT_EQ(blockRec->enter, 1);
    Vec2 n = blockRec->enterNormals[0];  // from the ball toward the block: down and right
    EXPECT_GT(n.x, 0.5f);
    EXPECT_LT(n.y, -0.5f);
    // A normal of exactly 1 on an axis would mean that the corner was treated as one of the
    // block's flat faces.
    EXPECT_NE(n.x, 1.0f);
    EXPECT_NE(n.y, -1.0f);
}

TEST_F(PhysicsTest, EnterOnceStayEveryStepExitOnce) {
    Floor();
    GameObject* box = Make("Box", {0, 1}, Kind::Dynamic);
    auto* rec = box->AddComponent<Recorder>();
    auto* step = box->AddComponent<Stepper>();
    int touchingSteps = 0;
    step->fn = [&](int n) {
        if (n <= 30) ++touchingSteps;  // the step after FixedUpdate n sees the contact
        // Teleporting from inside FixedUpdate takes effect in the step that follows directly, so
        // step 30 gives the exit. Step 1 gave the enter, which leaves steps 2 to 29 as stays: 28,
        // or 30 - 2.
        if (n == 30) box->transform()->SetPosition(Vec2{0, 10});
    };
    // About 66 steps. The box is still falling from y 10 when they end, so a second landing cannot
    // add to the enter count.
    Frames(40);
    EXPECT_EQ(rec->enter, 1);
    EXPECT_EQ(rec->stay, touchingSteps - 2);  // step 30 already starts from the new position
    EXPECT_EQ(rec->exit, 1);
    EXPECT_GT(step->steps, 60);
}

// The body has no collider of its own, just the one on its child. A contact is reported to both
// the child and the body's object, while the other side is told about the body's object. With the
// foot's centre resting at y 1 and the foot 1 below the body, the body ends at y 2.
TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndTheBodysObject) {
    Floor();
    GameObject* body = w->CreateObject("Body");
    body->transform()->SetPosition(Vec2{0, 3});
    body->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    auto* bodyRec = body->AddComponent<Recorder>();
    GameObject* foot = w->CreateObject("Foot", body->transform());
    foot->transform()->SetLocalPosition({0, -1, 0});
    foot->AddComponent<BoxCollider2D>();
    auto* footRec = foot->AddComponent<Recorder>();
    auto* floorRec = w->Find("Floor")->AddComponent<Recorder>();
    Frames(60);
    EXPECT_EQ(bodyRec->enter, 1);
    EXPECT_EQ(footRec->enter, 1);
    ASSERT_EQ(floorRec->enter, 1);
    EXPECT_EQ(floorRec->enterOthers[0], "Body");  // the owner of the other body
    // The compound body rests on its child's collider: foot bottom on the floor top.
    EXPECT_NEAR(body->transform()->position().y, 2.0f, 0.006f);
    EXPECT_EQ(foot->GetComponent<BoxCollider2D>()->attachedRigidbody(), body->GetComponent<Rigidbody2D>());
}

// The two objects' body kinds and which of their colliders are triggers. In each listed case at
// least one is a trigger, so no solid contact may be reported.
struct OverlapCase {
    const char* name;
    Kind a, b;
    bool aTrigger, bTrigger;
};

// Box2D's usual contact rule wants a dynamic body in the pair, and just the first two cases have
// one. The others check that the engine reports overlaps for kinematic and static pairs as well.
TEST_F(PhysicsTest, TriggerOverlapsForEveryPairingOfBodies) {
    const OverlapCase cases[] = {
        {"dynamic trigger, static", Kind::Dynamic, Kind::None, true, false},
        {"dynamic, static trigger", Kind::Dynamic, Kind::None, false, true},
        {"kinematic, static trigger", Kind::Kinematic, Kind::None, false, true},
        {"kinematic trigger, static", Kind::Kinematic, Kind::None, true, false},
        {"static trigger, static", Kind::None, Kind::None, true, false},
        {"two static triggers", Kind::None, Kind::None, true, true},
        {"kinematic, kinematic trigger", Kind::Kinematic, Kind::Kinematic, false, true},
        {"static body, static trigger", Kind::Static, Kind::None, false, true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        w->ClearScene();
        GameObject* a = Make("A", {0, 0}, c.a, {1, 1}, c.aTrigger);
        if (auto* rb = a->GetComponent<Rigidbody2D>()) rb->SetGravityScale(0);
        // Half a unit off on both axes, so a quarter of each box overlaps. Nothing moves by
        // itself, because the gravity of A is off and B is kinematic or has no body.
        GameObject* b = Make("B", {0.5f, 0.5f}, c.b, {1, 1}, c.bTrigger);
        auto* ra = a->AddComponent<Recorder>();
        auto* rbRec = b->AddComponent<Recorder>();
        auto* step = a->AddComponent<Stepper>();
        Frames(10);
        EXPECT_EQ(ra->tEnter, 1);
        EXPECT_EQ(rbRec->tEnter, 1);
        // The first step gives the enter and each later step a stay, so the stays are one fewer
        // than the steps.
        EXPECT_EQ(ra->tStay, step->steps - 1);
        EXPECT_EQ(ra->enter + rbRec->enter, 0);  // no solid contact with a trigger
        ASSERT_EQ(ra->triggerOthers.size(), 1u);
        EXPECT_EQ(ra->triggerOthers[0], "B");
        EXPECT_EQ(rbRec->triggerOthers[0], "A");
        b->transform()->SetPosition(Vec2{5, 0});
        Frames(3);
        EXPECT_EQ(ra->tExit, 1);
        EXPECT_EQ(rbRec->tExit, 1);
    }
}

// Two triggers that never move: their overlap follows each reshaping and each move by code. The
// circle meets the box's corner, so the tight boxes meet before and after each reshaping and only
// the exact test tells; a component without the hooks on the same object does not stop the others.
TEST_F(PhysicsTest, StillTriggersFollowEveryReshapeAndMove) {
    GameObject* a = w->CreateObject("A");
    auto* circle = a->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetIsTrigger(true);
    GameObject* b = Make("B", {0.8f, 0.8f}, Kind::None, {1, 1}, true);
    GameObject* holder = w->CreateObject("Holder");
    b->transform()->SetParent(holder->transform());
    a->AddComponent<Stepper>();
    auto* rec = a->AddComponent<Recorder>();
    auto* box = b->GetComponent<BoxCollider2D>();
    // Clears the counters, runs n frames and returns "enters stays exits" for that stretch alone.
    // The stay is just a 0 or 1 flag, because its exact count depends on how many steps the frames
    // held.
    auto frames = [&](int n) {
        rec->tEnter = rec->tStay = rec->tExit = 0;
        Frames(n);
        return std::to_string(rec->tEnter) + " " + std::to_string(rec->tStay > 0) + " " + std::to_string(rec->tExit);
    };
    EXPECT_EQ(frames(5), "1 1 0");
    // An overlap that goes on gives stays, but no second enter.
    EXPECT_EQ(frames(5), "0 1 0");
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* after;  // enters, any stays, exits over the next frames
    };
    // The cases build on each other, so their order matters. At first the box's near corner is at
    // (0.3, 0.3), 0.42 from the circle's centre and inside its radius of 0.5. At size 0.7 it moves
    // to (0.45, 0.45), 0.64 away, and they part. The offset of -0.2 brings it back to (0.25,
    // 0.25), 0.35 away. After the scaling by half it is 0.74 away: outside 0.5, but inside the
    // later radius of 0.8.
    const Case cases[] = {
        {"shrunk apart in place", [&] { box->SetSize({0.7f, 0.7f}); }, "0 0 1"},
        {"grown back in place", [&] { box->SetSize({1, 1}); }, "1 1 0"},
        {"size written straight into the field", [&] { box->size_ = {0.7f, 0.7f}; }, "0 0 1"},
        {"offset toward the other", [&] { box->SetOffset({-0.2f, -0.2f}); }, "1 1 0"},
        {"moved away", [&] { b->transform()->SetPosition(Vec2{3, 0}); }, "0 0 1"},
        {"moved back", [&] { b->transform()->SetPosition(Vec2{0.8f, 0.8f}); }, "1 1 0"},
        {"scaled down", [&] { b->transform()->SetLocalScale({0.5f, 0.5f, 1}); }, "0 0 1"},
        {"circle grown in place", [&] { circle->SetRadius(0.8f); }, "1 1 0"},
        {"its parent scaled up", [&] { holder->transform()->SetLocalScale({2, 2, 1}); }, "0 0 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        EXPECT_EQ(frames(5), k.after);
        // Five more frames without a change: the state must have settled. A pair that has just met
        // reports stays only, and one that has just parted reports nothing.
        EXPECT_EQ(frames(5), std::string("0 ") + (k.after[0] == '1' ? "1" : "0") + " 0");
    }
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndDeactivateSafely) {
    // The zone is created first, so it hears each overlap before the boxes do.
    GameObject* zone = Make("Zone", {0, 0}, Kind::None, {10, 2}, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    int heardByBoxes = 0;
    struct Counter : Component {
        // Points at a total shared by the four boxes, which outlives those that are destroyed.
        int* n = nullptr;
        void OnTriggerEnter2D(Collider2D*) override { ++*n; }
        void OnTriggerStay2D(Collider2D*) override { ++*n; }
        void OnTriggerExit2D(Collider2D*) override { ++*n; }
    };
    // A Ref tests false once its object is destroyed, so the list can be checked afterwards where
    // plain pointers would dangle.
    std::vector<Ref<GameObject>> boxes;
    for (int i = 0; i < 4; ++i) {
        GameObject* b = Make("Box" + std::to_string(i), {-3.0f + 2 * i, 0}, Kind::Dynamic);
        b->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        b->AddComponent<Counter>()->n = &heardByBoxes;
        boxes.push_back(b);
    }
    // Each box leaves in a different way while the notifications of the same step are still being
    // handed out: destroyed at once, deactivated, destroyed at the end of the frame, or moved
    // away.
    zoneRec->onTriggerEnter = [&](Collider2D* other) {
        GameObject* g = other->gameObject();
        if (g->name() == "Box0") w->DestroyImmediate(g);
        else if (g->name() == "Box1") g->SetActive(false);
        else if (g->name() == "Box2") w->Destroy(g);
        else g->transform()->SetPosition(Vec2{50, 0});
    };
    Frames(5);
    EXPECT_EQ(zoneRec->tEnter, 4);
    EXPECT_FALSE(boxes[0]);
    EXPECT_FALSE(boxes[2]);
    // Box0 is gone and Box1 inactive before their turn; Box2 dies at the end of the frame after hearing
    // its enter; Box3 moved away and hears its enter, then its exit.
    EXPECT_EQ(heardByBoxes, 3);
    EXPECT_EQ(zoneRec->tExit, 1);  // Box3 only: deactivation and destruction end contacts silently
    // Box1 still stands in the zone, so switching it on starts a new overlap and a fifth enter.
    // The hook is still installed and deactivates it again during that notification.
    boxes[1]->SetActive(true);
    Frames(2);
    EXPECT_EQ(zoneRec->tEnter, 5);
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsSilentlyAndEmptiesItsBounds) {
    Floor();
    GameObject* box = Make("Box", {0, 1}, Kind::Dynamic);
    auto* rec = box->AddComponent<Recorder>();
    Frames(5);
    ASSERT_EQ(rec->enter, 1);
    auto* col = box->GetComponent<BoxCollider2D>();
    EXPECT_NEAR(col->bounds().size.x, 1.0f, 1e-6f);
    // Takes effect without a step: the fixture is gone, the bounds are empty and point tests fail
    // as soon as the call returns. The contact with the floor is dropped without an exit.
    col->SetEnabled(false);
    EXPECT_EQ(col->bounds().size.x, 0.0f);
    EXPECT_EQ(col->fixture, nullptr);
    EXPECT_FALSE(col->OverlapPoint({0, 1}));
    Frames(1);
    EXPECT_EQ(rec->exit, 0);
    col->SetEnabled(true);
    Bounds b = col->bounds();  // valid at once, before any step
    EXPECT_GT(b.size.y, 0.99f);
    EXPECT_TRUE(b.Contains(box->transform()->position()));
}

TEST_F(PhysicsTest, RayStartingInsideAColliderReportsItFirst) {
    GameObject* floor = Floor();
    // Pivot at the feet, as the unit has it: the ray starts 0.55 above, inside the collider.
    GameObject* unit = Make("Unit", {0, 0.5f}, Kind::Dynamic, {0.7f, 1});
    unit->GetComponent<BoxCollider2D>()->SetOffset({0, 0.5f});
    Frames(1);
    // Read after the frame, since the unit may have settled slightly. The distances below are
    // measured from this position and not from the starting one.
    Vec2 p = unit->transform()->position().xy();
    RaycastHit2D hits[2];
    // From about y 1.05 the ray reaches 1.1 down, just past the floor's top at 0.5, which it meets
    // after about 0.55. Box2D's own ray test skips a shape that contains the start, so the unit's
    // collider must be added as a hit at distance 0.
    int n = Physics2D::RaycastNonAlloc({p.x, p.y + 0.55f}, {0, -1}, hits, 2, 1.1f);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider, unit->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].transform, unit->transform());
    EXPECT_EQ(hits[0].rigidbody, unit->GetComponent<Rigidbody2D>());
    EXPECT_EQ(hits[1].collider, floor->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hits[1].transform, floor->transform());
    EXPECT_EQ(hits[1].normal, Vec2(0, 1));
    EXPECT_NEAR(hits[1].point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(hits[1].distance, p.y + 0.55f - 0.5f, 1e-5f);
    EXPECT_NEAR(hits[1].fraction, hits[1].distance / 1.1f, 1e-6f);
    // Too short to reach the floor: only the own collider.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({p.x, p.y + 0.55f}, {0, -1}, hits, 2, 0.3f), 1);
}

TEST_F(PhysicsTest, RaysKeepTheNearestHitsInTheMaskUpToTheLimit) {
    GameObject* near = Make("Near", {0, -1}, Kind::None);
    GameObject* ignored = Make("Ignored", {0, -3}, Kind::None);
    ignored->SetLayer(Layers::IgnoreRaycast);
    GameObject* mid = Make("Mid", {0, -5}, Kind::None);
    GameObject* far = Make("Far", {0, -7}, Kind::None);
    far->SetLayer(8);
    RaycastHit2D hits[4];
    struct Case {
        const char* name;
        int max;
        unsigned mask;
        std::vector<GameObject*> expect;
    };
    // The column of boxes is hit from y 1 downwards. A limit must keep the nearest hits, in order
    // of distance, whatever order the physics tree finds them in. The default mask leaves out the
    // IgnoreRaycast layer but includes layer 8.
    const Case cases[] = {
        {"default mask", 4, Layers::DefaultRaycastMask, {near, mid, far}},
        {"limit 2", 2, Layers::DefaultRaycastMask, {near, mid}},
        {"every layer", 4, ~0u, {near, ignored, mid, far}},
        {"layer 8 only", 4, 1u << 8, {far}},
        {"no layer", 4, 0u, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = Physics2D::RaycastNonAlloc({0, 1}, {0, -2}, hits, c.max, 20, c.mask);  // direction is normalised
        ASSERT_EQ(n, int(c.expect.size()));
        for (int i = 0; i < n; ++i) EXPECT_EQ(hits[i].collider->gameObject(), c.expect[size_t(i)]);
    }
    RaycastHit2D first = Physics2D::Raycast({0, 1}, {0, -1}, 20);
    ASSERT_TRUE(first);
    // From y 1 to the top of Near at -0.5.
    EXPECT_NEAR(first.distance, 1.5f, 1e-5f);
    EXPECT_FALSE(Physics2D::Raycast({0, 1}, {0, 1}, 20));
}

TEST_F(PhysicsTest, QueriesHitTriggersSwitchGovernsEveryQuery) {
    Make("Solid", {-3, 0}, Kind::None);
    GameObject* trig = Make("Trigger", {3, 0}, Kind::None, {1, 1}, true);
    std::vector<Collider2D*> found;
    // Goes from off to on so that both answers come from the same scene. The solid box is there to
    // show that the switch affects triggers alone: the wide circle finds one collider when off and
    // two when on.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        Physics2D::SetQueriesHitTriggers(on);
        Collider2D* expect = on ? trig->GetComponent<Collider2D>() : nullptr;
        EXPECT_EQ(Physics2D::Raycast({3, 2}, {0, -1}, 5).collider, expect);
        EXPECT_EQ(Physics2D::Raycast({3, 0}, {0, -1}, 5).collider, expect);  // starting inside
        // The circle reaches down to y 0.4, just below the trigger's top at 0.5.
        EXPECT_EQ(Physics2D::OverlapCircle({3, 0.9f}, 0.5f), expect);
        EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), expect);
        EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 3, found), on ? 2 : 1);
        EXPECT_EQ(Physics2D::OverlapPointAll({3, 0}, found), on ? 1 : 0);
    }
}

TEST_F(PhysicsTest, OverlapTestsFollowShapesExactly) {
    GameObject* box = Make("Box", {0, 0}, Kind::None, {2, 1});
    GameObject* round = w->CreateObject("Round");
    round->transform()->SetPosition(Vec2{5, 0});
    round->transform()->SetLocalScale({2, 2, 1});
    round->AddComponent<CircleCollider2D>()->SetRadius(0.5f);  // radius 1 with the scale
    struct Case {
        Vec2 c;
        float r;
        GameObject* expect;
    };
    // A circle of radius 0.2 at (1.2, 0.7) has a bounding box that touches the corner although the
    // circle itself does not, so a test by bounding boxes would give a false hit. The round
    // collider ends at x 6, which is 0.2 from (6.2, 0): radius 0.1 misses and 0.21 hits.
    const Case cases[] = {
        {{1.0f, 0.5f}, 0, box},       // corner, inclusive
        {{1.2f, 0.7f}, 0.2f, nullptr},  // just off the corner (distance 0.283)
        {{1.2f, 0.7f}, 0.3f, box},
        {{5.9f, 0}, 0, round},
        {{6.2f, 0}, 0.1f, nullptr},
        {{6.2f, 0}, 0.21f, round},
    };
    for (const Case& c : cases) {
        Collider2D* got = Physics2D::OverlapCircle(c.c, c.r);
        EXPECT_EQ(got ? got->gameObject() : nullptr, c.expect) << c.c.x << "," << c.c.y << " r " << c.r;
    }
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedByCodeAtOnce) {
    GameObject* block = Make("Block", {0, 0}, Kind::None);
    // Lets the physics side take up the first position, so the queries after the move would find
    // the old place if they did not look at the transform again.
    Frames(1);
    block->transform()->SetPosition(Vec2{10, 0});
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), block->GetComponent<Collider2D>());
    GameObject* parent = w->CreateObject("Parent");
    // Keeps the block's world position of (10, 0), so moving the parent up by 20 puts it at (10,
    // 20), a change made to the parent alone.
    block->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition(Vec2{0, 20});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 20}), block->GetComponent<Collider2D>());
}

// Every way code can move a collider between two queries of one frame is seen by the second query;
// settings written straight into a collider's fields reshape it at the next step.
TEST_F(PhysicsTest, QueriesSeeEveryKindOfTransformChangeBetweenThem) {
    GameObject* parent = w->CreateObject("Parent");
    GameObject* other = w->CreateObject("Other");
    other->transform()->SetPosition(Vec2{0, -30});
    GameObject* block = Make("Block", {0, 0}, Kind::None, {4, 0.5f});
    block->transform()->SetParent(parent->transform());
    auto* box = block->GetComponent<BoxCollider2D>();
    Frames(1);
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 hit, miss;
    };
    // Each case starts from the pose the previous one left, so their order matters; its miss point
    // is a place the block still covers before the change. The block is 4 long: at x 10 it spans 8
    // to 12 and covers 11.5. Turned by 90 degrees at (10, 5) it spans y 3 to 7 and covers 6.5. The
    // parent's half turn about (0, 5) carries it to (-10, 5).
    const Case cases[] = {
        {"local position", [&] { block->transform()->SetLocalPosition({10, 0, 0}); }, {11.5f, 0}, {0, 0}},
        {"parent's local position", [&] { parent->transform()->SetLocalPosition({0, 5, 0}); }, {11.5f, 5}, {11.5f, 0}},
        {"local rotation", [&] { block->transform()->SetLocalRotation(Quat::Euler({0, 0, 90})); }, {10, 6.5f}, {11.5f, 5}},
        {"local Euler angles", [&] { block->transform()->SetLocalEulerAngles({0, 0, 0}); }, {11.5f, 5}, {10, 6.5f}},
        {"parent's rotation", [&] { parent->transform()->SetRotation(Quat::Euler({0, 0, 180})); }, {-11.5f, 5}, {11.5f, 5}},
        {"world position", [&] { block->transform()->SetPosition(Vec2{3, 3}); }, {4.5f, 3}, {-11.5f, 5}},
        // Local pose (-3, 2) under the turned parent, kept by the moves below.
        {"moved to another parent", [&] { block->transform()->SetParent(other->transform(), false); }, {-4.5f, -28}, {4.5f, 3}},
        {"back to the root", [&] { block->transform()->SetParent(nullptr, false); }, {-4.5f, 2}, {-4.5f, -28}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // This query also brings the physics side up to date, so the one after the change passes
        // only if that change is noticed on its own.
        EXPECT_EQ(Physics2D::OverlapPoint(k.miss), box);  // the old place, just before the change
        k.change();
        EXPECT_EQ(Physics2D::OverlapPoint(k.hit), box);
        EXPECT_EQ(Physics2D::OverlapPoint(k.miss), nullptr);
        Frames(1);
    }
    // Beyond the old fixture's box: found only if the fixture was rebuilt.
    box->size_ = {8, 0.5f};
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 2}), box);
    // The block's centre is at x -3 and its length now 8, so it spans -7 to 1. The offset shifts
    // that to -5 to 3: x 2.5 comes in and -6 drops out.
    box->offset_ = {2, 0};
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 2}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({-6, 2}), nullptr);
}

TEST_F(PhysicsTest, ForceActsOverOneStepAndImpulseAtOnce) {
    GameObject* go = Make("Body", {0, 0}, Kind::Dynamic);
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(2);
    auto* step = go->AddComponent<Stepper>();
    std::vector<float> vx;
    // Reads the velocity before the step runs. The force added in call 3 therefore first shows in
    // call 4, as vx[3]: 10 / 2 * 0.02 = 0.1.
    step->fn = [&](int n) {
        vx.push_back(rb->velocity().x);
        if (n == 3) rb->AddForce({10, 0});
    };
    Frames(5);
    ASSERT_GE(vx.size(), 6u);
    EXPECT_EQ(vx[2], 0.0f);
    EXPECT_NEAR(vx[3], 10.0f / 2 * 0.02f, 1e-6f);  // F/m * dt
    EXPECT_EQ(vx[4], vx[3]);                       // not applied again
    // An impulse divides by the mass and changes the velocity inside the call: 4 / 2 = 2, with no
    // step between.
    rb->AddForce({0, 4}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-6f);
    rb->SetVelocity({0.1f, -0.3f});
    EXPECT_EQ(rb->velocity(), Vec2(0.1f, -0.3f));
}

TEST_F(PhysicsTest, FreezePositionXHoldsXAndLiftsTheRotationLock) {
    Floor();
    GameObject* go = Make("Frozen", {0, 4}, Kind::Dynamic);
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    // Replaces the whole set of constraints instead of adding to it, which is why the rotation
    // lock set just before is gone.
    rb->SetConstraints(kFreezePositionX);
    EXPECT_FALSE(rb->freezeRotation());
    rb->SetVelocity({5, 0});
    Frames(40);
    EXPECT_EQ(go->transform()->position().x, 0.0f);
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.006f);  // fell freely onto the floor
    // A heavy pusher from the side does not move it either.
    GameObject* pusher = Make("Pusher", {-3, 1}, Kind::Dynamic);
    pusher->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    pusher->GetComponent<Rigidbody2D>()->SetMass(10);
    // Added after the box has landed, so the floor's enter has already passed and the single one
    // counted is the pusher's.
    auto* rec = go->AddComponent<Recorder>();
    Frames(30);
    EXPECT_EQ(rec->enter, 1);
    EXPECT_EQ(go->transform()->position().x, 0.0f);
    EXPECT_EQ(rb->velocity().x, 0.0f);
    // Teleporting moves the lock with it.
    go->transform()->SetPosition(Vec2{7, 3});
    Frames(10);
    // Exact, like the earlier checks on x: the lock holds the coordinate itself rather than
    // pulling the body back towards it.
    EXPECT_EQ(go->transform()->position().x, 7.0f);
}

TEST_F(PhysicsTest, BodyTypeSwitchesAtRunTime) {
    Floor();
    GameObject* go = Make("Box", {0, 6}, Kind::Dynamic);
    auto* rb = go->GetComponent<Rigidbody2D>();
    auto* rec = go->AddComponent<Recorder>();
    Frames(6);
    float vy = rb->velocity().y;
    EXPECT_LT(vy, -1.0f);
    rb->SetIsKinematic(true);
    float y0 = go->transform()->position().y;
    Frames(6);
    EXPECT_EQ(rb->velocity().y, vy);  // no gravity on a kinematic body
    // The kinematic body keeps the speed it had when switched and moves evenly: six frames are 0.2
    // s, so it covers vy * 0.2.
    EXPECT_NEAR(go->transform()->position().y, y0 + vy * 0.2f, 1e-3f);
    // Going static clears the velocity at once, so the later return to dynamic starts a fresh fall
    // from y1.
    rb->SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    float y1 = go->transform()->position().y;
    Frames(6);
    EXPECT_EQ(go->transform()->position().y, y1);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Frames(60);
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.006f);
    ASSERT_EQ(rec->enter, 1);
    // Resting, then kinematic: a kinematic body has no solid contact with a static one.
    rb->SetIsKinematic(true);
    rb->SetVelocity({0, 0});
    Frames(2);
    // Unlike disabling the collider, this change of type does report an exit, and switching back
    // reports a new enter.
    EXPECT_EQ(rec->exit, 1);
    rb->SetIsKinematic(false);
    Frames(2);
    EXPECT_EQ(rec->enter, 2);
    // The mass survives the switches.
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    // An impulse of 1 giving a speed of 1 means the mass is 1 again. Box2D treats static and
    // kinematic bodies as having no mass, so it has to be restored on the return to dynamic.
    rb->AddForce({1, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
}

// Box2D drops a body's contacts when its type changes and when a fixture is replaced. The engine
// must carry the touching pair across, so that the box hears neither an exit nor a second enter.
TEST_F(PhysicsTest, RetypingAPlatformUnderARestingBoxKeepsTheContact) {
    GameObject* platform = Make("Platform", {0, 0}, Kind::Kinematic, {6, 1});
    GameObject* box = Make("Box", {0, 1}, Kind::Dynamic);
    auto* rec = box->AddComponent<Recorder>();
    Frames(10);
    ASSERT_EQ(rec->enter, 1);
    auto* rb = platform->GetComponent<Rigidbody2D>();
    for (RigidbodyType2D t : {RigidbodyType2D::Static, RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
        rb->SetBodyType(t);
        Frames(3);
    }
    // Widens the box but leaves its height alone, so it stays at rest on the platform while its
    // fixture is rebuilt.
    box->transform()->SetLocalScale({1.5f, 1, 1});  // a rebuilt fixture keeps it too
    Frames(3);
    EXPECT_EQ(rec->enter, 1);
    EXPECT_EQ(rec->exit, 0);
}

// The rest height follows the collider's world shape. Scale 2 makes the half-height 1, so the
// centre rests at 1.5. Size {1, 2} doubles that to 2, giving 2.5. The offset of 0.5 lifts the
// collider by 1 after scaling, so the transform rests 1 lower, at 1.5. Rotation is frozen so that
// a box grown into the floor is pushed straight up.
TEST_F(PhysicsTest, ScaleAndSizeChangesReshapeTheCollider) {
    Floor();
    GameObject* go = Make("Box", {0, 1}, Kind::Dynamic);
    go->GetComponent<Rigidbody2D>()->SetFreezeRotation(true);
    Frames(30);
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.006f);
    go->transform()->SetLocalScale({2, 2, 1});
    Frames(30);
    EXPECT_NEAR(go->transform()->position().y, 1.5f, 0.006f);
    go->GetComponent<BoxCollider2D>()->SetSize({1, 2});
    Frames(30);
    EXPECT_NEAR(go->transform()->position().y, 2.5f, 0.006f);
    go->GetComponent<BoxCollider2D>()->SetOffset({0, 0.5f});
    Frames(30);
    EXPECT_NEAR(go->transform()->position().y, 1.5f, 0.006f);  // offset scaled by 2
}

TEST_F(PhysicsTest, RigidbodyAddedLaterTakesOverTheColliders) {
    Floor();
    GameObject* go = Make("Box", {0, 3}, Kind::None);
    Frames(5);
    EXPECT_EQ(go->transform()->position().y, 3.0f);  // static while it has no body
    auto* rb = go->AddComponent<Rigidbody2D>();
    // The collider changes hands as soon as the body is added, before a frame has run.
    EXPECT_EQ(go->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    Frames(60);
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.006f);
    // Removes the body component alone. The collider goes back to being static where the transform
    // puts it, and stays there without falling.
    w->DestroyImmediate(rb);
    go->transform()->SetPosition(Vec2{0, 5});
    Frames(10);
    EXPECT_EQ(go->transform()->position().y, 5.0f);
    EXPECT_EQ(go->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), go->GetComponent<Collider2D>());
}

// Builds and runs one scene in a World of its own and returns x, y and the angle of each root
// object for each frame. Roots are the floor and the 12 falling bodies, so a frame adds 13 * 3 =
// 39 floats. Settings are reset here because the test that calls it has no fixture to do so.
std::vector<float> RunScene() {
    Physics2D::ResetSettings();
    World w;
    GameObject* floor = w.CreateObject("Floor");
    floor->AddComponent<BoxCollider2D>()->SetSize({30, 1});
    for (int i = 0; i < 12; ++i) {
        GameObject* go = w.CreateObject("B" + std::to_string(i));
        // The spacing, tilts and alternating speeds make the bodies collide and tumble, and boxes
        // alternate with circles, so small differences in the solver would spread and show.
        go->transform()->SetPosition(Vec2{-3 + 0.55f * i, 2.0f + 1.1f * i});
        go->transform()->SetEulerAngles({0, 0, 7.0f * i});
        go->AddComponent<Rigidbody2D>()->SetVelocity({(i % 3) - 1.0f, 0});
        if (i % 2) go->AddComponent<CircleCollider2D>();
        else go->AddComponent<BoxCollider2D>();
    }
    std::vector<float> out;
    for (int f = 0; f < 150; ++f) {
        w.Frame();
        for (GameObject* g : w.roots()) {
            Vec3 p = g->transform()->position();
            out.push_back(p.x);
            out.push_back(p.y);
            out.push_back(g->transform()->eulerAngles().z);
        }
    }
    return out;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsMatchBitForBit) {
    std::vector<float> a = RunScene();
    std::vector<float> b = RunScene();
    ASSERT_EQ(a.size(), b.size());
    // Compares the bits and not the values: even a 0 against a -0, which == accepts, would fail.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // Something did move and tumble.
    EXPECT_NE(a[a.size() - 2], a[3 * 12 + 1]);  // last box's y: last frame vs first
}

TEST_F(PhysicsTest, InterpolatedPositionLiesBetweenTheLastTwoSteps) {
    GameObject* go = Make("Body", {0, 0}, Kind::Dynamic);
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({5, 0});
    Frames(3);
    float x = rb->position().x;
    EXPECT_EQ(rb->InterpolatedPosition(1).x, x);
    // At speed 5 a step covers 5 * 0.02 = 0.1. Alpha 1 gives the newest step's position and alpha
    // 0 the one before it.
    EXPECT_NEAR(rb->InterpolatedPosition(0).x, x - 0.1f, 1e-5f);
    // The draw offset is measured back from the simulated position, so halfway between the steps
    // it is -0.05. A child without a body takes its parent's offset, or it would drift against it
    // on screen.
    EXPECT_NEAR(Physics2D::DrawOffset(go->transform(), 0.5f).x, -0.05f, 1e-5f);
    float a = Physics2D::interpolationAlpha();
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    GameObject* child = w->CreateObject("Sprite", go->transform());
    EXPECT_EQ(Physics2D::DrawOffset(child->transform(), 0.5f), Physics2D::DrawOffset(go->transform(), 0.5f));
}

TEST_F(PhysicsTest, DebugShapesListOutlinesAndContacts) {
    Floor();
    GameObject* box = Make("Box", {0, 1}, Kind::Dynamic);
    box->transform()->SetLocalScale({2, 1, 1});
    Frames(3);
    std::vector<PhysicsDebugShape> shapes;
    Physics2D::DebugShapes(shapes);
    int boxes = 0, contacts = 0;
    for (auto& s : shapes) {
        if (s.kind == PhysicsDebugShape::Kind::Box) {
            ++boxes;
            if (s.bodyType == RigidbodyType2D::Dynamic) {
                // Corners 0 and 2 lie diagonally opposite, so their difference gives the width and
                // height in world units, with the scale of 2 applied.
                EXPECT_NEAR(s.corners[2].x - s.corners[0].x, 2.0f, 1e-5f);
                EXPECT_NEAR(s.corners[2].y - s.corners[0].y, 1.0f, 1e-5f);
            }
        }
        if (s.kind == PhysicsDebugShape::Kind::Contact) {
            ++contacts;
            EXPECT_NEAR(s.center.y, 0.5f, 0.01f);
        }
    }
    EXPECT_EQ(boxes, 2);
    // A box lying flat on a face touches at two points, both at the floor's top, y 0.5.
    EXPECT_EQ(contacts, 2);
}

TEST_F(PhysicsTest, ComponentsLoadFromAssets) {
    const char* text = R"({"kind":"prefab","root":{"name":"Thing","pos":[0,5],"components":[
        {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":6,"mass":3,"freezeRotation":true,"constraints":1},
        {"type":"BoxCollider2D","size":[2,1],"offset":[0,0.5],"isTrigger":true},
        {"type":"CircleCollider2D","radius":0.25,"enabled":false}]}})";
    std::vector<std::string> errors;
    GameObject* root = AssetLoader::Build(text, "thing.json", errors);
    ASSERT_TRUE(root) << (errors.empty() ? "" : errors[0]);
    // Build returns objects that are not in a world yet; Adopt puts them into this one, and the
    // components are checked after that.
    w->Adopt(root);
    auto* rb = root->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 6.0f);
    EXPECT_EQ(rb->mass(), 3.0f);
    // The asset gives the constraint value and freezeRotation separately, and loading must combine
    // them. That differs from SetConstraints at run time, which lifts the rotation lock.
    EXPECT_EQ(rb->constraints(), kFreezePositionX | kFreezeRotation);
    auto* box = root->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->isTrigger());
    // The object's y of 5 plus the collider's offset of 0.5.
    EXPECT_NEAR(box->bounds().center.y, 5.5f, 1e-6f);
    EXPECT_EQ(root->GetComponent<CircleCollider2D>()->fixture, nullptr);
    const TypeInfo* t = TypeRegistry::Get().Find("Rigidbody2D");
    ASSERT_TRUE(t);
    for (const char* f : {"bodyType", "gravityScale", "mass", "linearDrag", "angularDrag", "constraints", "freezeRotation", "simulated"})
        EXPECT_TRUE(t->FindField(f)) << f;
    std::vector<const MethodInfo*> m;
    for (const char* name : {"SetIsKinematic", "SetGravityScale"}) {
        m.clear();
        t->FindMethods(name, m);
        // Exactly one match: a method registered twice would leave a call by name ambiguous. The
        // list is cleared before each lookup, so the count belongs to a single name.
        EXPECT_EQ(m.size(), 1u) << name;
    }
    m.clear();
    TypeRegistry::Get().Find("CircleCollider2D")->FindMethods("SetIsTrigger", m);
    EXPECT_EQ(m.size(), 1u);
}

TEST_F(PhysicsTest, PhysicsWorldComesAndGoesWithItsComponents) {
    // The physics world is created with the first physics component and goes away with the last
    // one, so none exists here yet. Components left alive by an earlier test would break this
    // check.
    EXPECT_EQ(phys::PhysicsWorld2D::Get(), nullptr);
    GameObject* go = Make("Box", {0, 0}, Kind::Dynamic);
    ASSERT_NE(phys::PhysicsWorld2D::Get(), nullptr);
    w->Destroy(go);
    Frames(1);
    EXPECT_EQ(phys::PhysicsWorld2D::Get(), nullptr);
    // With no physics world a query finds nothing, and the next collider brings a new one into
    // being.
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
    Make("Again", {0, 0}, Kind::None);
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 0}));
}

// A tile map's generated colliders belong to the map's own object: its components hear what lands on
// the ground, the lander sees the map, and a rebuild replaces the colliders instead of adding to them.
TEST_F(PhysicsTest, ATileMapsOwnComponentsHearContactsWithItsTiles) {
    GameObject* ground = w->CreateObject("Ground");
    ground->transform()->SetPosition({-4, -1});
    auto* map = ground->AddComponent<TileMap>();
    // The first row is the upper one. With the map at (-4, -1) and cells of one unit, the lower
    // row fills x -4 to 4 below y 0, and the two tiles above it fill x 2 to 4 up to y 1.
    map->rows = {"......##", "########"};
    map->legend = {"#=t/a"};
    map->generateColliders = true;
    map->Rebuild();  // made from code: rows set after its wake
    auto* heard = ground->AddComponent<Recorder>();
    GameObject* box = Make("Box", {-2, 3}, Kind::Dynamic, {0.8f, 0.8f});
    auto* lander = box->AddComponent<Recorder>();
    Frames(60);
    EXPECT_NEAR(box->transform()->position().y, 0.4f, 0.01f);  // on the lower row (top at y 0)
    EXPECT_EQ(heard->enter, 1);
    ASSERT_EQ(lander->enterOthers.size(), 1u);
    EXPECT_EQ(lander->enterOthers[0], "Ground");
    // Both points lie in neighbouring tiles, and getting the same collider for them shows that a
    // run of tiles shares one box.
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0.5f}), Physics2D::OverlapPoint({3.5f, 0.5f}));  // the upper run
    ASSERT_NE(Physics2D::OverlapPoint({2.5f, 0.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0.5f})->gameObject(), ground);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), nullptr);
    // One box per run, two in all. Building again must leave two on the object, not four.
    EXPECT_EQ(map->BuildColliders(), 2);
    std::vector<BoxCollider2D*> boxes;
    ground->GetComponents(boxes);
    EXPECT_EQ(boxes.size(), 2u);
}

// A fast box passes a thin trigger zone and lands on the block under it within one step: the zone
// hears it first (Box2D finds trigger overlaps at the step's start, solid contacts while it solves),
// so a zone that removes the block (a monster's head) decides before the block is touched.
TEST_F(PhysicsTest, TriggerOverlapsAreDeliveredBeforeSolidContactsOfTheSameStep) {
    GameObject* block = Make("Block", {0, -0.5f}, Kind::None, {2, 1});
    GameObject* box = Make("Box", {0, 0.95f}, Kind::Dynamic, {0.5f, 0.5f});
    GameObject* zone = Make("Zone", {0, 0.25f}, Kind::None, {2, 0.4f}, true);
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    // The box falls 20 * 0.02 = 0.4 a step. Its bottom goes from 0.7 to 0.3, inside the zone (0.05
    // to 0.45), and the next step would take it to -0.1, past the block's top at 0. So the overlap
    // and the solid contact fall in the same step.
    rb->SetVelocity({0, -20});
    auto* lander = box->AddComponent<Recorder>();
    auto* heard = zone->AddComponent<Recorder>();
    std::vector<std::string> order;
    heard->onTriggerEnter = [&](Collider2D*) {
        order.push_back("zone");
        // Switching the collider off here also drops the solid contact already found in this step,
        // so the box is not told about it.
        block->GetComponent<BoxCollider2D>()->SetEnabled(false);
    };
    lander->onEnter = [&](const Collision2D& c) { order.push_back(c.gameObject->name()); };
    // Stops after the first frame in which something was heard, so the order is judged on that
    // event and not on later ones.
    for (int i = 0; i < 6 && order.empty(); ++i) Frames(1);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "zone");
    EXPECT_EQ(lander->enter, 0) << "the block was gone before its contact was delivered";
}

}  // namespace
