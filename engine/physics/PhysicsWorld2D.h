#pragma once
// The physics system behind Physics2D.h: one Box2D world per running World, bodies and fixtures kept in
// step with transforms, contact bookkeeping and the event pass after each step.
//
// Lifetime: created and added to the running World when the first Rigidbody2D or Collider2D is
// enabled; deleted when the last of those components is freed (end of frame or world teardown).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;
struct b2FixtureProxy;

namespace eng {
class StagePointerInput;
class GestureSystem;

namespace phys {

struct BodyState {
    b2Body* body = nullptr;
    Rigidbody2D* rb = nullptr;  // nullptr: the implicit static body of an object with colliders only
    GameObject* go = nullptr;
    uint32_t seq = 0;
    bool active = false;  // the component is enabled in an active object
    bool dead = false;    // the component is being destroyed
    std::vector<ColliderState*> colliders;
    // Transform pose as last read or written; a difference means code moved the object.
    Vec2 syncedPos;
    Quat syncedRot;
    uint64_t syncedStamp = 0;  // the pose epoch at which the transform last matched syncedPos and syncedRot
    // Box2D pose as last set or written back.
    Vec2 lastBodyPos;
    float lastBodyAngle = 0;
    b2Joint* lock = nullptr;  // position lock
    Vec2 lockPos;
    // Simulated positions of the last two steps (drawing).
    Vec2 prevPos, curPos;
    Vec2 preStepVel;
    bool moving = false;  // MovePosition pending
    Vec2 moveTarget;
};

struct ColliderState {
    Collider2D* c = nullptr;
    uint32_t seq = 0;
    bool dead = false;
    BodyState* body = nullptr;
    b2Fixture* fixture = nullptr;
    b2FixtureProxy* proxy = nullptr;  // the fixture's broad-phase proxy once looked up (its id changes on re-enabling)
    GameObject* parentSeen = nullptr;
    bool dirty = true;
    bool isCircle = false;  // the collider's kind, fixed
    // The shape was last found up to date at this pose epoch, from these collider settings (it stays
    // so while no transform from the collider's object up changes).
    uint64_t shapeEpoch = 0;
    Vec2 seenOffset, seenSize;
    float seenRadius = 0;
    // Tight box of the fixture (lower x, y, upper x, y), computed once per search for static overlaps.
    float tightBox[4] = {0, 0, 0, 0};
    uint64_t tightBoxSearch = 0;
    // Unique among the fixtures this world has built (0: none yet).
    uint64_t fixtureSerial = 0;
    // For a trigger on a non-dynamic body: the exact overlap test against the fixtures it met in the
    // last search, with the poses (position, rotation sine and cosine) both fixtures had then; the
    // test is a function of the two shapes and poses, so an unchanged pair is not tested again.
    struct OverlapMemo {
        uint64_t other = 0;  // the other fixture's serial
        float pose[4] = {0, 0, 0, 0}, otherPose[4] = {0, 0, 0, 0};
        uint64_t search = 0;
        bool overlap = false;
    };
    static constexpr int kOverlapMemos = 6;
    OverlapMemo overlapMemo[kOverlapMemos];
    int overlapMemoCount = 0;
    uint64_t overlapMemoFixture = 0;  // the fixture serial the memo was made for
    // Shape in body coordinates, as built.
    bool circle = false;
    Vec2 center, half;
    float radius = 0, angle = 0;
};

// Nominal shape of a collider in world space.
struct WorldShape {
    bool circle = false;
    Vec2 center;
    Vec2 axisX{1, 0}, axisY{0, 1};
    Vec2 half;
    float radius = 0;
};
WorldShape ComputeWorldShape(const Collider2D* c);
bool ShapeContains(const WorldShape& s, Vec2 p);

class PhysicsWorld2D : public WorldSystem {
public:
    static PhysicsWorld2D* Get();
    // Creates the system on the running World when there is none.
    static PhysicsWorld2D& Ensure();

    void OnFixedStep(double dt) override;
    void OnComponentDestroyed(Component* c) override;

    // Component side.
    void ColliderEnabled(Collider2D* c);
    void ColliderDisabled(Collider2D* c);
    void ColliderFreed(Collider2D* c);
    void ShapeChanged(Collider2D* c);
    void TriggerChanged(Collider2D* c);
    void BodyEnabled(Rigidbody2D* rb);
    void BodyDisabled(Rigidbody2D* rb);
    void BodyFreed(Rigidbody2D* rb);
    void BodyTypeChanged(Rigidbody2D* rb);
    void BodySettingsChanged(Rigidbody2D* rb);
    void ConstraintsChanged(Rigidbody2D* rb);
    void SimulatedChanged(Rigidbody2D* rb);
    void MassChanged(Rigidbody2D* rb);
    void MoveBody(Rigidbody2D* rb, Vec2 p);

    // Queries (no sync of their own).
    void SyncTransforms();
    int Raycast(Vec2 origin, Vec2 dir, float distance, unsigned mask, RaycastHit2D* out, int max);
    void OverlapCircle(Vec2 center, float radius, unsigned mask, std::vector<Collider2D*>& out);
    void DebugShapes(std::vector<PhysicsDebugShape>& out) const;
    float interpolationAlpha() const;

    // Diagnostics (tests, benchmarks).
    b2World* b2() { return world_.get(); }
    size_t bodyCount() const { return bodies_.size(); }
    size_t touchingPairCount() const { return prev_.size(); }

    ~PhysicsWorld2D() override;

    struct Pair {
        ColliderState* a = nullptr;  // lower sequence number
        ColliderState* b = nullptr;
        bool trigger = false;
        int pointCount = 0;
        Vec2 points[2];
        float separations[2] = {0, 0};
        Vec2 normal;  // from a toward b
        Vec2 relVel;  // b's velocity minus a's
        uint64_t key() const { return (uint64_t(a->seq) << 32) | b->seq; }
    };

private:
    PhysicsWorld2D();
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Pair pair;
    };

    BodyState* EnsureBody(Rigidbody2D* rb);
    BodyState* FindBodyFor(Collider2D* c, bool create);
    BodyState* StaticBodyFor(GameObject* go);
    void Attach(ColliderState* cs);
    void Detach(ColliderState* cs);
    void BuildFixture(ColliderState* cs);
    void DestroyFixture(ColliderState* cs);
    void ComputeLocalShape(ColliderState* cs, ColliderState& out) const;
    void DestroyBody(BodyState* b);
    void ReattachAll();
    void ApplyMass(BodyState* b);
    void ApplyLock(BodyState* b);
    bool SyncPose(BodyState* b);
    void WriteBack(BodyState* b);
    void Purge(ColliderState* cs);
    void CollectStaticOverlaps();
    void SearchStaticOverlaps();
    b2FixtureProxy* FindProxy(ColliderState* cs) const;
    void CollectPairs();
    void Deliver(const Event& e);
    void DeliverSide(const Event& e, bool toB);
    void Release();  // one component state fewer; deletes the world at zero

    friend class ::eng::Rigidbody2D;
    friend class ::eng::Collider2D;

    World* owner_ = nullptr;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::unique_ptr<StagePointerInput> pointer_;
    std::unique_ptr<GestureSystem> gestures_;
    std::vector<BodyState*> bodies_;  // creation order
    std::vector<ColliderState*> colliders_;  // creation order
    std::vector<Pair> cur_, prev_;
    std::vector<Event> events_;
    std::vector<Event> eventScratch_;
    std::vector<ObjectId> receivers_;
    uint32_t nextSeq_ = 1;
    int states_ = 0;  // component states alive
    Vec2 gravitySet_;
    double lastStepTime_ = 0;
    // Every active body matched its transform at this pose epoch (0: not yet).
    uint64_t syncedEpoch_ = 0;
    uint64_t overlapSearch_ = 0;  // count of searches for static overlaps
    uint64_t fixtureSerial_ = 0;
    // Every non-dynamic fixture in the broad phase as the last search for static overlaps saw it
    // (fixture serial, pose, the tree's fattened box, trigger flag), and the pairs that search found:
    // while all of them are the same the search would find the same pairs.
    struct StaticSnap {
        ColliderState* cs = nullptr;
        uint64_t serial = 0;
        float pose[4] = {0, 0, 0, 0};
        float fat[4] = {0, 0, 0, 0};
        bool trigger = false;
        bool operator==(const StaticSnap& o) const;
    };
    std::vector<StaticSnap> staticSnap_;
    std::vector<Pair> staticPairs_;
    bool staticSnapValid_ = false;
    double stepDt_ = 0.02;
    bool delivering_ = false;
};

}  // namespace phys
}  // namespace eng
