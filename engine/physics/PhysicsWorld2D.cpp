/*
 * Runs a Box2D world beside the scene's transforms: poses changed by code are pushed into the
 * bodies before a step, and the solved poses are written back after it. A collider's state record
 * is attached to the nearest usable body at or above its object, or to a static body made for that
 * object. Each fixed step compares the touching pairs with the sorted list of the step before to
 * obtain enter, stay and exit events. Queries take candidates from the broad phase and test them
 * exactly against shapes computed from the transforms, so the bodies must be synced first. The
 * world is created on demand and deletes itself when the last counted record is released.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/input/Gestures.h"
#include "engine/input/StagePointer.h"

namespace eng::phys {
namespace {
// The one live instance. Ensure sets it and the destructor clears it, so Get returns null while no
// physics world exists.
PhysicsWorld2D* g_phys = nullptr;

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Floor for radii and half extents: a box of size 1 under scale 0 still gets a half extent of
// 0.0005, which keeps the Box2D polygon from collapsing.
constexpr float kMinExtent = 0.0005f;
constexpr float kNormalSnap = 1e-4f;

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
// Compares bit for bit in effect, without tolerance. The quaternions q and -q count as different
// although they are the same rotation; that costs a redundant SetTransform and nothing else.
bool SameQuat(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Rotation about z in radians, in (-pi, pi].
float ZAngle(const Quat& q) {
    // An angle above 180 degrees is brought down by a full turn: 270 becomes -90, which is
    // returned as about -1.571 radians.
    float z = q.ToEuler().z;
    if (z > 180.0f) z -= 360.0f;
    return z * kDeg2Rad;
}

GameObject* ParentOf(const GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        default: return b2_staticBody;
    }
}

// Axis-aligned normals come out exact: a tiny component is rounding noise, the other is then +-1.
Vec2 SnapNormal(Vec2 n) {
    // For example (0.00005, -0.99999) becomes (0, -1). A zero vector ends up as (0, 1), since y >=
    // 0 holds.
    if (std::fabs(n.x) < kNormalSnap) return {0.0f, n.y >= 0 ? 1.0f : -1.0f};
    if (std::fabs(n.y) < kNormalSnap) return {n.x >= 0 ? 1.0f : -1.0f, 0.0f};
    return n;
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The order both pair lists must share for the merge in OnFixedStep. The trigger flag is part of
// it, so a collider that changes between solid and trigger while touching yields an exit of the
// old kind and an enter of the new one.
bool PairLess(const PhysicsWorld2D::Pair& x, const PhysicsWorld2D::Pair& y) {
    uint64_t kx = x.key(), ky = y.key();
    if (kx != ky) return kx < ky;
    return x.trigger < y.trigger;
}
bool PairSame(const PhysicsWorld2D::Pair& x, const PhysicsWorld2D::Pair& y) { return x.key() == y.key() && x.trigger == y.trigger; }

// Poses are copied with memcpy and compared with memcmp in the overlap caches. Padding or a
// further member in b2Transform would break both.
static_assert(sizeof(b2Transform) == 4 * sizeof(float), "a pose is kept as four floats");

// Relies on BuildFixture having stored the ColliderState in the fixture's user data. The ground
// body carries no fixtures, so it cannot turn up here.
ColliderState* StateOf(b2Fixture* f) { return reinterpret_cast<ColliderState*>(f->GetUserData().pointer); }

// Adapts one function object to both broad-phase searches, Query and RayCast. The function sees
// the collider state of each candidate whose tree box was met; it must do the exact test itself.
template <class F>
struct QueryCb {
    const b2BroadPhase* bp;
    F fn;
    bool QueryCallback(int32 id) {
        auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(id));
        fn(StateOf(proxy->fixture));
        // True continues the search, so all candidates are visited.
        return true;
    }
    float RayCastCallback(const b2RayCastInput& in, int32 id) {
        QueryCallback(id);
        // Returning the unchanged fraction keeps the ray at full length. Clipping it here would
        // lose colliders behind the first one, which Raycast has to report too.
        return in.maxFraction;
    }
};
template <class F>
QueryCb<F> MakeCb(const b2BroadPhase* bp, F fn) {
    return QueryCb<F>{bp, fn};
}
}  // namespace

// ---------------------------------------------------------------- shapes

WorldShape ComputeWorldShape(const Collider2D* c) {
    // Describes the collider from its transform as it is now, in world space, without consulting
    // the Box2D fixture. Queries and the debug overlay use this; the fixture's own shape comes
    // from ComputeLocalShape.
    WorldShape s;
    const Transform* t = c->transform();
    Vec3 lossy = t->lossyScale();
    s.center = t->TransformPoint(Vec3(c->offset_)).xy();
    // The local x axis is rotated in 3D and projected onto the xy plane. If it points along z the
    // projection has no usable length, and axisX keeps its initial value instead of being divided
    // by nearly zero.
    Vec3 rx = t->rotation().Rotate({1, 0, 0});
    float len = std::sqrt(rx.x * rx.x + rx.y * rx.y);
    if (len > 1e-6f) s.axisX = {rx.x / len, rx.y / len};
    // A quarter turn counter-clockwise from axisX, so the two axes are perpendicular whatever the
    // 3D rotation was.
    s.axisY = {-s.axisX.y, s.axisX.x};
    if (auto* circle = dynamic_cast<const CircleCollider2D*>(c)) {
        s.circle = true;
        // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5 under
        // scale (2, -3) becomes 1.5. The absolute values make mirrored objects behave like
        // unmirrored ones.
        s.radius = std::max(kMinExtent, std::fabs(circle->radius_) * std::max(std::fabs(lossy.x), std::fabs(lossy.y)));
    } else if (auto* box = dynamic_cast<const BoxCollider2D*>(c)) {
        s.half = {std::max(kMinExtent, std::fabs(box->size_.x * lossy.x) * 0.5f),
                  std::max(kMinExtent, std::fabs(box->size_.y * lossy.y) * 0.5f)};
    }
    return s;
}

bool ShapeContains(const WorldShape& s, Vec2 p) {
    Vec2 d = p - s.center;
    // The outline counts as inside, for circles and boxes alike.
    if (s.circle) return d.SqrMagnitude() <= s.radius * s.radius;
    // Projecting onto the box's axes turns the test into an axis-aligned one: each projection is
    // compared with the half extent of its own axis.
    return std::fabs(Dot(d, s.axisX)) <= s.half.x && std::fabs(Dot(d, s.axisY)) <= s.half.y;
}

namespace {
// Squared distance from p to the shape (0 inside).
float SqrDistance(const WorldShape& s, Vec2 p) {
    Vec2 d = p - s.center;
    if (s.circle) {
        float out = std::max(0.0f, d.Magnitude() - s.radius);
        return out * out;
    }
    float lx = Dot(d, s.axisX), ly = Dot(d, s.axisY);
    // Excess beyond each pair of faces, 0 where the point lies between them. With half extents (1,
    // 1) and a point at (4, 5) from the centre the excess is (3, 4), so the result is 25, the
    // squared distance to the corner.
    float ex = std::max(0.0f, std::fabs(lx) - s.half.x), ey = std::max(0.0f, std::fabs(ly) - s.half.y);
    return ex * ex + ey * ey;
}

// Ray against a shape; the ray starting inside hits at 0 with the normal against the ray.
bool RayShape(const WorldShape& s, Vec2 o, Vec2 d, float maxDist, float& t, Vec2& normal) {
    // Handled first, so the code below may assume that the origin lies outside the shape.
    if (ShapeContains(s, o)) {
        t = 0;
        normal = -d;
        return true;
    }
    Vec2 m = o - s.center;
    if (s.circle) {
        // Solves t*t + 2*b*t + c = 0, which needs d to have unit length; t is then a distance.
        // With radius 1 at the origin, o = (-3, 0) and d = (1, 0): b = -3, c = 8, disc = 1 and t =
        // 3 - 1 = 2.
        float b = Dot(m, d), c = m.SqrMagnitude() - s.radius * s.radius;
        // The origin is outside, so a ray whose direction points away from the centre cannot meet
        // the circle.
        if (b > 0) return false;
        float disc = b * b - c;
        if (disc < 0) return false;
        t = -b - std::sqrt(disc);
        // Starting just outside the outline, rounding can push the root slightly below zero.
        if (t < 0) t = 0;
        if (t > maxDist) return false;
        Vec2 n = o + d * t - s.center;
        float len = n.Magnitude();
        normal = len > 0 ? SnapNormal(n / len) : -d;
        return true;
    }
    // Slab test: for each axis, find where the ray enters and leaves the strip between two
    // opposite faces. The box is hit where the strips overlap, from the latest entry to the
    // earliest exit.
    const Vec2 axes[2] = {s.axisX, s.axisY};
    const float half[2] = {s.half.x, s.half.y};
    float tmin = -1e30f, tmax = 1e30f;
    Vec2 n;
    for (int i = 0; i < 2; ++i) {
        float lo = Dot(m, axes[i]), ld = Dot(d, axes[i]);
        // The ray runs parallel to this pair of faces. It either stays outside the strip for good,
        // which is a miss, or inside it, in which case this axis sets no limit; dividing by ld
        // would not work.
        if (std::fabs(ld) < 1e-12f) {
            if (std::fabs(lo) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - lo) / ld, t2 = (half[i] - lo) / ld;
        // A ray travelling along +axis enters through the face whose normal is -axis, and the
        // other way round.
        Vec2 face = ld > 0 ? -axes[i] : axes[i];
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry decides the face that is hit. With half extents (1, 1), o = (-3, 0.5)
        // and d = (1, 0), the x axis gives entry 2 and exit 4 with normal (-1, 0), and the y axis
        // is parallel and inside its strip, so t = 2. On an exact corner hit the first axis keeps
        // the normal, as the comparison is strict.
        if (t1 > tmin) {
            tmin = t1;
            n = face;
        }
        tmax = std::min(tmax, t2);
    }
    // An empty overlap is a miss. A negative value means the box lies behind the origin, because
    // an origin inside it was already handled above.
    if (tmin > tmax || tmax < 0 || tmin < 0 || tmin > maxDist) return false;
    t = tmin;
    normal = SnapNormal(n);
    return true;
}
}  // namespace

// ---------------------------------------------------------------- lifetime

PhysicsWorld2D* PhysicsWorld2D::Get() { return g_phys; }

// The way to obtain the world when one is needed; callers that must not create it use Get and
// check for null.
PhysicsWorld2D& PhysicsWorld2D::Ensure() {
    if (!g_phys) g_phys = new PhysicsWorld2D();
    return *g_phys;
}

PhysicsWorld2D::PhysicsWorld2D() {
    owner_ = &World::Get();
    // Remembered so that a step passes gravity on to Box2D when the setting has changed since.
    gravitySet_ = Physics2D::gravity();
    world_ = std::make_unique<b2World>(B(gravitySet_));
    // Sleeping bodies would miss overlaps with colliders moved by code.
    world_->SetAllowSleeping(false);
    b2BodyDef gd;
    // A body without fixtures at the origin, used as the fixed end of the position lock joints.
    ground_ = world_->CreateBody(&gd);
    // Gives interpolationAlpha a divisor before the first step has run.
    stepDt_ = owner_->fixedDeltaTime();
    pointer_ = std::make_unique<StagePointerInput>();
    gestures_ = std::make_unique<GestureSystem>();
    owner_->AddSystem(this);
    owner_->AddSystem(pointer_.get());
    owner_->AddSystem(gestures_.get());
}

// The systems are removed in the reverse of the order in which they were added, while the pointer
// and gesture objects still exist.
PhysicsWorld2D::~PhysicsWorld2D() {
    owner_->RemoveSystem(gestures_.get());
    owner_->RemoveSystem(pointer_.get());
    owner_->RemoveSystem(this);
    // States without a Rigidbody2D belong to this world and are deleted here. The others are
    // deleted by BodyFreed when their component goes away.
    for (BodyState* b : bodies_)
        if (!b->rb) delete b;
    bodies_.clear();
    world_.reset();
    if (g_phys == this) g_phys = nullptr;
}

void PhysicsWorld2D::Release() {
    // The count covers the states of rigidbodies and colliders, not the static bodies made for
    // loose colliders. As this call may delete the world, a caller must make it its last use of
    // the object, as BodyFreed and ColliderFreed do.
    if (--states_ == 0) delete this;
}

// ---------------------------------------------------------------- bodies

BodyState* PhysicsWorld2D::EnsureBody(Rigidbody2D* rb) {
    // The state record is made once per component and survives disabling; the Box2D body is made
    // when missing and otherwise woken. Calling this for a body that is already active changes
    // nothing but the dead flag.
    if (!rb->state_) {
        auto* b = new BodyState;
        b->rb = rb;
        b->go = rb->gameObject();
        b->seq = nextSeq_++;
        rb->state_ = b;
        bodies_.push_back(b);
        ++states_;
    }
    BodyState* b = rb->state_;
    // A state marked dead when its component was destroyed becomes usable again if the component
    // is enabled once more.
    b->dead = false;
    if (!b->body) {
        Transform* t = b->go->transform();
        Vec3 p = t->position();
        Quat q = t->rotation();
        b2BodyDef def;
        def.type = ToB2(rb->bodyType_);
        def.position = B(p.xy());
        def.angle = ZAngle(q);
        // Velocities set before the body existed wait in the component and take effect here. The
        // angular one is kept in degrees, Box2D wants radians.
        def.linearVelocity = B(rb->pendingVelocity_);
        def.angularVelocity = rb->pendingAngularVelocity_ * kDeg2Rad;
        def.gravityScale = rb->gravityScale_;
        def.linearDamping = rb->linearDrag;
        def.angularDamping = rb->angularDrag;
        def.fixedRotation = rb->freezeRotation();
        def.enabled = rb->simulated_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(b);
        b->body = world_->CreateBody(&def);
        rb->body = b->body;
        // Two records of the pose are kept: the synced values are what the transform said, the
        // lastBody values are what Box2D said. SyncPose compares with the former and WriteBack
        // with the latter, so neither takes the other's change for its own.
        b->syncedPos = p.xy();
        b->syncedRot = q;
        b->syncedStamp = Transform::poseEpoch();
        b->lastBodyPos = p.xy();
        b->lastBodyAngle = def.angle;
        // Both interpolation ends start at the same point, so a new body is not drawn sliding in
        // from elsewhere.
        b->prevPos = b->curPos = p.xy();
        b->active = true;
        // Mass comes before the lock, because ApplyLock anchors its joint at the centre of mass.
        // No collider is attached yet, so this mass is provisional; Attach applies it again.
        ApplyMass(b);
        ApplyLock(b);
    } else if (!b->active) {
        b->active = true;
        if (rb->simulated_) b->body->SetEnabled(true);
        // The transform may have been moved while the body was inactive and its pose was not being
        // synced.
        SyncPose(b);
    }
    return b;
}

BodyState* PhysicsWorld2D::StaticBodyFor(GameObject* go) {
    // All colliders of one object that have no rigidbody share a single static body. It is not
    // counted in states_ and lives until Detach removes its last collider.
    for (BodyState* b : bodies_)
        if (!b->rb && b->go == go) return b;
    auto* b = new BodyState;
    b->go = go;
    b->seq = nextSeq_++;
    b->active = true;
    Transform* t = go->transform();
    Vec3 p = t->position();
    Quat q = t->rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = B(p.xy());
    def.angle = ZAngle(q);
    def.userData.pointer = reinterpret_cast<uintptr_t>(b);
    b->body = world_->CreateBody(&def);
    b->syncedPos = b->lastBodyPos = b->prevPos = b->curPos = p.xy();
    b->syncedRot = q;
    b->syncedStamp = Transform::poseEpoch();
    b->lastBodyAngle = def.angle;
    bodies_.push_back(b);
    return b;
}

BodyState* PhysicsWorld2D::FindBodyFor(Collider2D* c, bool create) {
    // Climbs from the collider's object towards the root and takes the nearest body that can be
    // used; a disabled, dead or inactive one is passed over and the climb goes on to an outer one.
    for (GameObject* g = c->gameObject(); g; g = ParentOf(g)) {
        Rigidbody2D* rb = g->GetComponent<Rigidbody2D>();
        if (!rb || !rb->IsAlive() || !rb->enabled() || (rb->state_ && rb->state_->dead) || !g->activeInHierarchy()) continue;
        // Without create the result can be null, when the body found has no state yet.
        return create ? EnsureBody(rb) : rb->state_;
    }
    if (create) return StaticBodyFor(c->gameObject());
    for (BodyState* b : bodies_)
        if (!b->rb && b->go == c->gameObject()) return b;
    return nullptr;
}

void PhysicsWorld2D::DestroyBody(BodyState* b) {
    if (!b->body) return;
    // A copy, because Detach removes entries from b->colliders while this loop runs. The state b
    // itself survives the loop since it has a rigidbody.
    std::vector<ColliderState*> detached = b->colliders;
    for (ColliderState* cs : detached) Detach(cs);
    // Box2D destroys a body's joints along with the body, which would leave b->lock dangling, so
    // the joint goes first and the pointer is cleared.
    if (b->lock) {
        world_->DestroyJoint(b->lock);
        b->lock = nullptr;
    }
    world_->DestroyBody(b->body);
    b->body = nullptr;
    b->active = false;
    if (b->rb) b->rb->body = nullptr;
    // Colliders that are still enabled move to the next body up, or to a static one. Callers set
    // b->dead beforehand: FindBodyFor would otherwise choose this same body and give it a new
    // Box2D body.
    for (ColliderState* cs : detached)
        if (!cs->dead && cs->c->IsAlive() && cs->c->isActiveAndEnabled()) Attach(cs);
}

void PhysicsWorld2D::ApplyMass(BodyState* b) {
    if (!b->body || !b->rb || b->body->GetType() != b2_dynamicBody) return;
    // Zero and negative masses are raised to 0.0001, so the division and the solver get a positive
    // value.
    float mass = std::max(b->rb->mass_, 1e-4f);
    // Recomputes mass, centre and inertia from the fixtures, whose density is 1, and then scales
    // them to the wanted mass. A 2 x 2 box weighs 4 by area; for mass_ = 1 the factor is 0.25 and
    // the inertia shrinks by the same factor, while the centre stays.
    b->body->ResetMassData();
    b2MassData md;
    b->body->GetMassData(&md);
    if (md.mass > 0) {
        float k = mass / md.mass;
        md.mass = mass;
        md.I *= k;
    } else {
        // No fixture contributes mass: the body gets its mass at its origin and a nominal inertia,
        // so that forces and torques still have finite effects.
        md.mass = mass;
        md.center.SetZero();
        md.I = mass * 0.1f;
    }
    b->body->SetMassData(&md);
}

void PhysicsWorld2D::ApplyLock(BodyState* b) {
    // The lock is rebuilt from scratch, so calling this again after any change of type, flags or
    // pose is fine. Bodies that are not dynamic end up without one.
    if (b->lock) {
        world_->DestroyJoint(b->lock);
        b->lock = nullptr;
    }
    if (!b->body || !b->rb || b->body->GetType() != b2_dynamicBody) return;
    // The rotation flag is masked out here; it is handled by Box2D's fixed rotation setting.
    int flags = b->rb->constraints_ & kFreezePosition;
    if (!flags) return;
    b2Vec2 c = b->body->GetWorldCenter();
    b->lockPos = V(c);
    // Both axes frozen: a revolute joint pins the centre of mass to the ground and leaves the body
    // free to turn.
    if (flags == kFreezePosition) {
        b2RevoluteJointDef jd;
        jd.Initialize(ground_, b->body, c);
        b->lock = world_->CreateJoint(&jd);
    } else {
        // One axis frozen: a wheel joint lets the centre travel along the given axis and turn
        // freely. Freezing x therefore passes the vertical axis (0, 1), freezing y the horizontal
        // one.
        b2WheelJointDef jd;
        jd.Initialize(ground_, b->body, c, flags == kFreezePositionX ? b2Vec2(0, 1) : b2Vec2(1, 0));
        b->lock = world_->CreateJoint(&jd);
    }
}

// Pushes a transform changed by code into the body and returns whether it did so. Velocity is left
// as it was.
bool PhysicsWorld2D::SyncPose(BodyState* b) {
    if (!b->body || !b->active) return false;
    Transform* t = b->go->transform();
    Vec3 p = t->position();
    Quat q = t->rotation();
    // Compared with the transform values seen last, not with the body's pose: converting between
    // angle and quaternion rounds, and would look like a movement.
    bool samePos = p.x == b->syncedPos.x && p.y == b->syncedPos.y;
    bool sameRot = SameQuat(q, b->syncedRot);
    // Stamped even when nothing differs, so the cheap stamp check can skip this body next time.
    b->syncedStamp = Transform::poseEpoch();
    if (samePos && sameRot) return false;
    // A part that did not change keeps the body's own value. Turning an object by code thus does
    // not disturb its simulated position.
    Vec2 pos = samePos ? V(b->body->GetPosition()) : p.xy();
    float angle = sameRot ? b->body->GetAngle() : ZAngle(q);
    b->body->SetTransform(B(pos), angle);
    b->syncedPos = p.xy();
    b->syncedRot = q;
    b->lastBodyPos = pos;
    b->lastBodyAngle = angle;
    // Interpolation restarts at the new place; a jump is not drawn as a slide across the scene.
    b->prevPos = b->curPos = pos;
    // The joint is still anchored at the old centre and would pull the body back, so it is rebuilt
    // at the new one.
    if (b->lock) ApplyLock(b);
    return true;
}

void PhysicsWorld2D::WriteBack(BodyState* b) {
    Vec2 pos = V(b->body->GetPosition());
    float angle = b->body->GetAngle();
    // Shifted before the early return below, so that a body that has come to rest stops being
    // interpolated.
    b->prevPos = b->curPos;
    b->curPos = pos;
    Transform* t = b->go->transform();
    bool moved = pos.x != b->lastBodyPos.x || pos.y != b->lastBodyPos.y;
    bool turned = angle != b->lastBodyAngle;
    // Leaving the transform of a resting body alone keeps its pose stamp old, which spares later
    // syncs and shape checks.
    if (!moved && !turned) return;
    // Only x and y come from physics; the object's z is kept.
    if (moved) t->SetPosition({pos.x, pos.y, t->position().z});
    if (turned) {
        Vec3 e = t->rotation().ToEuler();
        e.z = angle * kRad2Deg;
        t->SetRotation(Quat::Euler(e));
    }
    // Read back from the transform instead of copied from the body. Rounding on the way through
    // the transform would otherwise look like a movement made by code at the next sync.
    b->syncedPos = t->position().xy();
    b->syncedRot = t->rotation();
    b->syncedStamp = Transform::poseEpoch();
    b->lastBodyPos = pos;
    b->lastBodyAngle = angle;
}

void PhysicsWorld2D::BodyEnabled(Rigidbody2D* rb) {
    BodyState* b = EnsureBody(rb);
    // Colliders below that were attached elsewhere (a static body, an outer body) move to this one.
    Transform* root = b->go->transform();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderState* cs = colliders_[i];
        if (!cs->body || cs->body == b || !cs->c->transform()->IsChildOf(root)) continue;
        // The collider moves only if this body is now its nearest one. A collider under a nested
        // rigidbody with a body of its own stays there.
        if (FindBodyFor(cs->c, false) == b) {
            Detach(cs);
            Attach(cs);
        }
    }
}

void PhysicsWorld2D::BodyDisabled(Rigidbody2D* rb) {
    BodyState* b = rb->state_;
    if (!b || b->dead || !b->active) return;
    // The body and its state are kept for EnsureBody to wake. The component must already count as
    // disabled or inactive at this point, because FindBodyFor tests that and not this flag when
    // the colliders look for another body.
    b->active = false;
    std::vector<ColliderState*> detached = b->colliders;
    for (ColliderState* cs : detached) Detach(cs);
    if (b->body) b->body->SetEnabled(false);
    for (ColliderState* cs : detached)
        if (!cs->dead && cs->c->IsAlive() && cs->c->isActiveAndEnabled()) Attach(cs);
}

void PhysicsWorld2D::BodyFreed(Rigidbody2D* rb) {
    BodyState* b = rb->state_;
    if (!b) return;
    // Marked dead before DestroyBody hands the colliders on, so that none of them returns to this
    // body. Release comes last, as it may delete the world.
    b->dead = true;
    DestroyBody(b);
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    rb->state_ = nullptr;
    delete b;
    Release();
}

void PhysicsWorld2D::BodyTypeChanged(Rigidbody2D* rb) {
    BodyState* b = rb->state_;
    if (!b || !b->body) return;
    // Changing the type makes Box2D recompute the mass from the fixtures, so the configured mass
    // is applied again; the lock depends on the type as well.
    b->body->SetType(ToB2(rb->bodyType_));
    ApplyMass(b);
    ApplyLock(b);
}

void PhysicsWorld2D::BodySettingsChanged(Rigidbody2D* rb) {
    BodyState* b = rb->state_;
    // Without a body there is nothing to do: EnsureBody reads the same fields when it makes one.
    if (!b || !b->body) return;
    b->body->SetGravityScale(rb->gravityScale_);
    b->body->SetLinearDamping(rb->linearDrag);
    b->body->SetAngularDamping(rb->angularDrag);
}

void PhysicsWorld2D::ConstraintsChanged(Rigidbody2D* rb) {
    BodyState* b = rb->state_;
    if (!b || !b->body) return;
    // A change of this flag also resets the mass data in Box2D, which is why ApplyMass follows.
    b->body->SetFixedRotation(rb->freezeRotation());
    ApplyMass(b);
    ApplyLock(b);
}

void PhysicsWorld2D::MassChanged(Rigidbody2D* rb) {
    if (rb->state_) ApplyMass(rb->state_);
}

void PhysicsWorld2D::SimulatedChanged(Rigidbody2D* rb) {
    BodyState* b = rb->state_;
    if (!b || !b->body || !b->active) return;
    if (!rb->simulated_)
        for (ColliderState* cs : b->colliders) Purge(cs);
    b->body->SetEnabled(rb->simulated_);
    // Catches up with a transform that was changed while the body was not simulated.
    if (rb->simulated_) SyncPose(b);
}

void PhysicsWorld2D::MoveBody(Rigidbody2D* rb, Vec2 p) {
    BodyState* b = rb->state_;
    if (!b || !b->body) return;
    // Records the target only; the next OnFixedStep carries it out. Of several calls between two
    // steps the last one counts.
    b->moving = true;
    b->moveTarget = p;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld2D::ColliderEnabled(Collider2D* c) {
    // The record is made on first enabling and kept over later disabling, so seq remains a stable
    // creation order for sorting pairs and query results.
    if (!c->state_) {
        auto* cs = new ColliderState;
        cs->c = c;
        cs->seq = nextSeq_++;
        cs->isCircle = dynamic_cast<CircleCollider2D*>(c) != nullptr;
        c->state_ = cs;
        colliders_.push_back(cs);
        ++states_;
    }
    ColliderState* cs = c->state_;
    cs->dead = false;
    if (!cs->body) Attach(cs);
}

void PhysicsWorld2D::ColliderDisabled(Collider2D* c) {
    // Takes the collider out of the simulation; the record stays for the next enabling and is
    // deleted by ColliderFreed.
    if (c->state_) Detach(c->state_);
}

void PhysicsWorld2D::ColliderFreed(Collider2D* c) {
    ColliderState* cs = c->state_;
    if (!cs) return;
    cs->dead = true;
    Detach(cs);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), cs), colliders_.end());
    c->state_ = nullptr;
    delete cs;
    Release();
}

void PhysicsWorld2D::ShapeChanged(Collider2D* c) {
    ColliderState* cs = c->state_;
    // A collider without a fixture needs nothing now, since Attach builds one from the current
    // settings.
    if (!cs || !cs->fixture) return;
    // The fixture is replaced without Detach, so the collider's pairs stay in prev_. A contact
    // that still exists after the change goes on as a stay instead of an exit and a new enter.
    DestroyFixture(cs);
    BuildFixture(cs);
    ApplyMass(cs->body);
}

void PhysicsWorld2D::TriggerChanged(Collider2D* c) {
    ColliderState* cs = c->state_;
    if (cs && cs->fixture) cs->fixture->SetSensor(c->isTrigger_);
}

void PhysicsWorld2D::Attach(ColliderState* cs) {
    if (cs->body) return;
    BodyState* b = FindBodyFor(cs->c, true);
    cs->body = b;
    b->colliders.push_back(cs);
    // Lets OnFixedStep notice that the object was given another parent, which may mean another
    // body.
    cs->parentSeen = ParentOf(cs->c->gameObject());
    BuildFixture(cs);
    ApplyMass(b);
}

void PhysicsWorld2D::Detach(ColliderState* cs) {
    BodyState* b = cs->body;
    if (!b) return;
    // Forgets the collider's pairs, so no exit is reported for them later. The fixture must go
    // before cs->body is cleared, because DestroyFixture reaches the Box2D body through it.
    Purge(cs);
    DestroyFixture(cs);
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), cs), b->colliders.end());
    cs->body = nullptr;
    // A static body made for a loose collider goes with its last collider. After that b is gone,
    // so a caller must not use a static body it held across this call.
    if (!b->rb && b->colliders.empty()) {
        bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
        world_->DestroyBody(b->body);
        delete b;
    } else {
        ApplyMass(b);
    }
}

void PhysicsWorld2D::ComputeLocalShape(ColliderState* cs, ColliderState& out) const {
    // Expresses the collider in the body's coordinates. The parameter out may be the same object
    // as cs, as in BuildFixture: the fields read from cs are not among those written.
    Collider2D* c = cs->c;
    GameObject* go = c->gameObject();
    GameObject* bo = cs->body->go;
    Vec3 lossy = go->transform()->lossyScale();
    // The offset in the body object's local space, then in body coordinates (rotated, not scaled).
    Vec3 p(c->offset_);
    Quat rel;
    // Applies each local transform from the collider's object up to, but not including, the
    // body's: scale, then rotate, then translate. An offset of (1, 0) on a child at (2, 0) with
    // scale 2 becomes (4, 0).
    for (GameObject* g = go; g && g != bo; g = ParentOf(g)) {
        const Transform* t = g->transform();
        p = t->localPosition() + t->localRotation().Rotate(Vec3::Scale(t->localScale(), p));
        rel = t->localRotation() * rel;
    }
    Vec3 bs = bo->transform()->lossyScale();
    // A Box2D body has no scale, so the body object's scale goes into the shape: with scale 3 the
    // (4, 0) above becomes (12, 0).
    out.center = {p.x * bs.x, p.y * bs.y};
    // Exactly 0 for a collider on the body's own object, without a detour through Euler angles.
    out.angle = go == bo ? 0.0f : ZAngle(rel);
    if (cs->isCircle) {
        out.circle = true;
        out.radius = std::max(kMinExtent, std::fabs(static_cast<CircleCollider2D*>(c)->radius_) * std::max(std::fabs(lossy.x), std::fabs(lossy.y)));
        out.half = {};
    } else {
        auto* box = static_cast<BoxCollider2D*>(c);
        out.circle = false;
        out.radius = 0;
        out.half = {std::max(kMinExtent, std::fabs(box->size_.x * lossy.x) * 0.5f),
                    std::max(kMinExtent, std::fabs(box->size_.y * lossy.y) * 0.5f)};
    }
}

void PhysicsWorld2D::BuildFixture(ColliderState* cs) {
    ComputeLocalShape(cs, *cs);
    Collider2D* c = cs->c;
    b2FixtureDef fd;
    // The same for all fixtures: it only sets how mass is spread among them. ApplyMass scales the
    // total to the configured mass afterwards.
    fd.density = 1;
    fd.friction = c->friction_;
    fd.restitution = c->bounciness_;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(cs);
    b2CircleShape circle;
    b2PolygonShape poly;
    if (cs->circle) {
        circle.m_p = B(cs->center);
        circle.m_radius = cs->radius;
        fd.shape = &circle;
    } else {
        // The rounded skin lies on the nominal outline: contacts happen at the box's faces.
        float r = std::min(b2_polygonRadius, 0.5f * std::min(cs->half.x, cs->half.y));
        // The core box is shrunk by the skin and the skin added back as radius: with half extents
        // 0.5 and a skin of 0.01 the core is 0.49. The skin is at most half the smaller half
        // extent, so the core of a tiny box does not vanish.
        poly.SetAsBox(cs->half.x - r, cs->half.y - r, B(cs->center), cs->angle);
        poly.m_radius = r;
        fd.shape = &poly;
    }
    // Box2D copies the shape, so the local circle and polygon may go out of scope.
    cs->fixture = cs->body->body->CreateFixture(&fd);
    // Identifies this build of the fixture to the overlap caches. The pointer would not do, since
    // a new fixture can be given the address of a destroyed one.
    cs->fixtureSerial = ++fixtureSerial_;
    cs->proxy = nullptr;
    c->fixture = cs->fixture;
    cs->dirty = false;
}

void PhysicsWorld2D::DestroyFixture(ColliderState* cs) {
    if (!cs->fixture) return;
    cs->body->body->DestroyFixture(cs->fixture);
    // A null fixture is the mark of a detached collider; steps, queries and event delivery test it
    // before using the collider.
    cs->fixture = nullptr;
    cs->proxy = nullptr;
    cs->c->fixture = nullptr;
}

// The component is destroyed but its memory still exists. It leaves the simulation at once, while
// its state record stays until ColliderFreed or BodyFreed deletes it.
void PhysicsWorld2D::OnComponentDestroyed(Component* c) {
    if (auto* col = dynamic_cast<Collider2D*>(c)) {
        if (col->state_) {
            col->state_->dead = true;
            Detach(col->state_);
        }
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) {
        if (rb->state_) {
            rb->state_->dead = true;
            DestroyBody(rb->state_);
        }
    }
}

// ---------------------------------------------------------------- step

void PhysicsWorld2D::SyncTransforms() {
    // Every active body matched its transform when the epoch was taken (bodies made or woken since
    // start from their transform; write-backs move transforms, which moves the epoch on).
    if (syncedEpoch_ == Transform::poseEpoch()) return;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyState* b = bodies_[i];
        if (b->body && b->active && b->go->transform()->chainPoseStamp() <= b->syncedStamp) continue;  // still matches
        SyncPose(b);
    }
    // Until the epoch moves on again, further calls return at the check above without looking at
    // any body.
    syncedEpoch_ = Transform::poseEpoch();
}

// The order matters: shapes first, then poses and move velocities, then the overlaps of
// non-dynamic triggers, then the Box2D step. After it the poses are written back, and only then
// are events worked out and delivered, so callbacks see the transforms of this step.
void PhysicsWorld2D::OnFixedStep(double dt) {
    Vec2 g = Physics2D::gravity();
    if (!(g == gravitySet_)) {
        world_->SetGravity(B(g));
        gravitySet_ = g;
    }
    stepDt_ = dt;

    // Colliders that were moved to another parent, or whose shape or scale changed.
    ColliderState probe;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderState* cs = colliders_[i];
        if (!cs->body) continue;
        // Detaching and attaching again looks up the body anew. It also drops the collider's
        // pairs, so contacts that persist are reported as new enters.
        if (ParentOf(cs->c->gameObject()) != cs->parentSeen) {
            Detach(cs);
            Attach(cs);
            continue;
        }
        // The local shape follows from the transforms between the collider and its body and from the
        // collider's settings: when none of them changed since it was last found up to date, it still is.
        Collider2D* c = cs->c;
        const Vec2 size = cs->isCircle ? Vec2{} : static_cast<BoxCollider2D*>(c)->size_;
        const float radius = cs->isCircle ? static_cast<CircleCollider2D*>(c)->radius_ : 0.0f;
        // The shape is marked as up to date for this epoch; a later change to a transform above
        // the collider gets a newer stamp and fails the check below.
        const uint64_t epoch = Transform::poseEpoch();
        if (!cs->dirty && c->transform()->chainPoseStamp() <= cs->shapeEpoch && c->offset_ == cs->seenOffset &&
            size == cs->seenSize && radius == cs->seenRadius)
            continue;
        // The shape is computed into a scratch record so that it can be compared with the one in
        // use. The fixture is rebuilt only on a real difference; moving the body and its colliders
        // together usually makes none.
        probe.c = cs->c;
        probe.body = cs->body;
        probe.isCircle = cs->isCircle;
        ComputeLocalShape(&probe, probe);
        if (cs->dirty || probe.center.x != cs->center.x || probe.center.y != cs->center.y || probe.half.x != cs->half.x ||
            probe.half.y != cs->half.y || probe.radius != cs->radius || probe.angle != cs->angle) {
            DestroyFixture(cs);
            BuildFixture(cs);
            ApplyMass(cs->body);
        }
        cs->shapeEpoch = epoch;
        cs->seenOffset = c->offset_;
        cs->seenSize = size;
        cs->seenRadius = radius;
    }

    const float h = float(dt);
    // When true, SyncTransforms has already run and no pose has changed since, so the stamps need
    // not be read.
    const bool posesRead = syncedEpoch_ == Transform::poseEpoch();
    for (BodyState* b : bodies_) {
        if (!b->body || !b->active) continue;
        if (!posesRead && b->go->transform()->chainPoseStamp() > b->syncedStamp) SyncPose(b);
        if (b->moving) {
            // A static body has no velocity to travel with, so it is placed at the target
            // directly.
            if (b->body->GetType() == b2_staticBody) {
                b->body->SetTransform(B(b->moveTarget), b->body->GetAngle());
                b->moving = false;
            } else {
                // The real velocity is saved, and a temporary one is set that covers the way in
                // exactly one step: 0.1 to the right in 0.02 s is 5 units per second. This makes
                // the body push what it meets instead of jumping past it.
                b->preStepVel = V(b->body->GetLinearVelocity());
                b->body->SetLinearVelocity(B((b->moveTarget - V(b->body->GetPosition())) / h));
                // Skips the line after the block, which would replace the saved velocity with the
                // temporary one.
                continue;
            }
        }
        b->preStepVel = V(b->body->GetLinearVelocity());
    }
    syncedEpoch_ = Transform::poseEpoch();

    // New overlaps of moved, retyped or rebuilt bodies take part in this step's contact update.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    // Static overlaps go into cur_ before the step, Box2D's contacts after it; CollectPairs then
    // sorts both together.
    cur_.clear();
    CollectStaticOverlaps();
    world_->Step(h, kVelocityIterations, kPositionIterations);

    for (BodyState* b : bodies_) {
        if (!b->body || !b->active || !b->body->IsEnabled()) continue;
        b2Body* body = b->body;
        if (body->GetType() == b2_staticBody) {
            b->prevPos = b->curPos;
            continue;
        }
        if (b->moving) {
            b->moving = false;
            // A kinematic body is put exactly on its target, free of rounding in velocity times
            // time. A dynamic one keeps the position the solver gave it, as something may have
            // stopped it.
            if (body->GetType() == b2_kinematicBody) body->SetTransform(B(b->moveTarget), body->GetAngle());
            // The travelling velocity was only a means; without this the body would keep gliding
            // after the move.
            body->SetLinearVelocity(B(b->preStepVel));
        }
        // The joint lets the centre drift a little, so the drift is removed here. With the lock at
        // x = 2 and the centre at 2.003, the body is shifted by -0.003 and its x velocity cleared.
        // The free axis is left alone.
        if (b->lock) {
            int flags = b->rb->constraints_;
            b2Vec2 c = body->GetWorldCenter();
            b2Vec2 v = body->GetLinearVelocity();
            b2Vec2 d(0, 0);
            if (flags & kFreezePositionX) {
                d.x = b->lockPos.x - c.x;
                v.x = 0;
            }
            if (flags & kFreezePositionY) {
                d.y = b->lockPos.y - c.y;
                v.y = 0;
            }
            if (d.x != 0 || d.y != 0) body->SetTransform(body->GetPosition() + d, body->GetAngle());
            body->SetLinearVelocity(v);
        }
        WriteBack(b);
    }
    lastStepTime_ = owner_->time();

    CollectPairs();
    events_.clear();
    size_t i = 0, j = 0;
    // Merges two lists sorted by PairLess. With A and B before and B and C now: A exits, B stays,
    // C enters. An exit carries the old pair's data, a stay the current data.
    while (i < cur_.size() || j < prev_.size()) {
        if (j == prev_.size() || (i < cur_.size() && PairLess(cur_[i], prev_[j]))) {
            events_.push_back({EventKind::Enter, cur_[i++]});
        } else if (i == cur_.size() || PairLess(prev_[j], cur_[i])) {
            events_.push_back({EventKind::Exit, prev_[j++]});
        } else {
            events_.push_back({EventKind::Stay, cur_[i++]});
            ++j;
        }
    }
    // Done before delivery, so that Purge, when a callback disables a collider, removes pairs from
    // the list the next step will compare with.
    prev_.swap(cur_);
    // Trigger overlaps are what Box2D saw at the start of the step, solid contacts may have begun
    // while it solved (continuous collision): the triggers go first, so that a unit falling through a
    // monster's head trigger onto its body is heard on the head before the body.
    // (A stable partition through a buffer kept between steps: std::stable_partition allocates.)
    eventScratch_.clear();
    for (const Event& e : events_)
        if (e.pair.trigger) eventScratch_.push_back(e);
    for (const Event& e : events_)
        if (!e.pair.trigger) eventScratch_.push_back(e);
    events_.swap(eventScratch_);
    delivering_ = true;
    for (size_t k = 0; k < events_.size(); ++k) {
        // A copy, so delivery does not depend on events_ staying as it is while callbacks run.
        Event e = events_[k];
        DeliverSide(e, false);
        DeliverSide(e, true);
    }
    delivering_ = false;
    events_.clear();
}

void PhysicsWorld2D::CollectPairs() {
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        // The list also holds contacts whose tree boxes meet while the shapes do not touch.
        if (!c->IsTouching()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        ColliderState* ca = StateOf(fa);
        ColliderState* cb = StateOf(fb);
        // The collider created first becomes a. Box2D may list the two fixtures in either order,
        // and the pair must look the same each step to be recognised as a stay.
        bool swap = ca->seq > cb->seq;
        Pair p;
        p.a = swap ? cb : ca;
        p.b = swap ? ca : cb;
        p.trigger = fa->IsSensor() || fb->IsSensor();
        if (!p.trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            p.pointCount = std::min(c->GetManifold()->pointCount, 2);
            Vec2 n = V(wm.normal);
            // Box2D's normal points from fixture A to fixture B; after a swap it is negated, so
            // that it points from p.a to p.b.
            p.normal = SnapNormal(swap ? -n : n);
            for (int k = 0; k < p.pointCount; ++k) {
                p.points[k] = V(wm.points[k]);
                p.separations[k] = wm.separations[k];
            }
        }
        // Velocities from before the step, since the solver has already changed them by the time
        // contacts are read.
        p.relVel = p.b->body->preStepVel - p.a->body->preStepVel;
        cur_.push_back(p);
    }
    std::sort(cur_.begin(), cur_.end(), PairLess);
    // Two overlapping non-dynamic triggers are found twice, once from each side. Sorting puts
    // equal pairs next to each other, so one of them is removed here.
    cur_.erase(std::unique(cur_.begin(), cur_.end(), PairSame), cur_.end());
}

bool PhysicsWorld2D::StaticSnap::operator==(const StaticSnap& o) const {
    // Poses and boxes are compared as bytes. Values such as 0 and -0 count as different, which
    // merely causes another search.
    return cs == o.cs && serial == o.serial && trigger == o.trigger && std::memcmp(pose, o.pose, sizeof pose) == 0 &&
           std::memcmp(fat, o.fat, sizeof fat) == 0;
}

// Needs a fixture on an enabled body, as the caller ensures: disabled bodies have no proxies.
// Circles and boxes have a single child shape, so index 0 is enough.
b2FixtureProxy* PhysicsWorld2D::FindProxy(ColliderState* cs) const {
    // The tree's box of a proxy holds the proxy's own box: a search with the latter meets it.
    struct Finder {
        const b2BroadPhase* bp;
        const b2Fixture* fixture;
        b2FixtureProxy* found = nullptr;
        bool QueryCallback(int32 id) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(id));
            if (proxy->fixture != fixture) return true;
            found = proxy;
            // False ends the search once the fixture's own proxy is found.
            return false;
        }
    };
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    Finder f{&bp, cs->fixture};
    bp.Query(&f, cs->fixture->GetAABB(0));
    return f.found;
}

void PhysicsWorld2D::CollectStaticOverlaps() {
    // The search below depends only on the non-dynamic fixtures in the broad phase: their shapes,
    // poses, trigger flags and the tree's boxes of them (dynamic ones are passed over). When none of
    // these changed since the last search, its pairs are still the answer.
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    bool same = staticSnapValid_;
    size_t n = 0;
    for (ColliderState* cs : colliders_) {
        if (!cs->fixture) continue;
        b2Body* body = cs->body->body;
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
        if (!cs->proxy) cs->proxy = FindProxy(cs);
        StaticSnap snap;
        snap.cs = cs;
        snap.serial = cs->fixtureSerial;
        snap.trigger = cs->c->isTrigger_;
        std::memcpy(snap.pose, &body->GetTransform(), sizeof snap.pose);
        if (cs->proxy) {
            const b2AABB& fat = bp.GetFatAABB(cs->proxy->proxyId);
            snap.fat[0] = fat.lowerBound.x;
            snap.fat[1] = fat.lowerBound.y;
            snap.fat[2] = fat.upperBound.x;
            snap.fat[3] = fat.upperBound.y;
        } else {
            same = false;  // not found in the tree: searched each time
        }
        if (n < staticSnap_.size()) {
            // After the first mismatch the comparison stops but the recording goes on, so the
            // snapshot is complete for the next step.
            if (same && !(staticSnap_[n] == snap)) same = false;
            staticSnap_[n] = snap;
        } else {
            same = false;
            staticSnap_.push_back(snap);
        }
        ++n;
    }
    // Fewer fixtures than last time: the leftover entries are cut off and the old result is not
    // reused.
    if (n != staticSnap_.size()) {
        same = false;
        staticSnap_.resize(n);
    }
    if (same) {
        cur_.insert(cur_.end(), staticPairs_.begin(), staticPairs_.end());
        return;
    }
    // Marks where this search's pairs begin, so that just these are stored for reuse.
    const size_t first = cur_.size();
    SearchStaticOverlaps();
    staticPairs_.assign(cur_.begin() + std::ptrdiff_t(first), cur_.end());
    staticSnapValid_ = true;
}

void PhysicsWorld2D::SearchStaticOverlaps() {
    // Box2D pairs no two non-dynamic bodies: overlaps of triggers among them are found here, at the
    // moment Box2D updates its own contacts (the start of the step).
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    // A fixture's tight box is computed once per search, whether it is searched from or found.
    const uint64_t search = ++overlapSearch_;
    auto tightBox = [search](ColliderState* s, const b2Shape* shape, const b2Transform& xf) {
        // The search number serves as a stamp: a box carrying the current number was computed in
        // this search and is reused, without clearing anything between searches.
        if (s->tightBoxSearch != search) {
            b2AABB box;
            shape->ComputeAABB(&box, xf, 0);
            s->tightBox[0] = box.lowerBound.x;
            s->tightBox[1] = box.lowerBound.y;
            s->tightBox[2] = box.upperBound.x;
            s->tightBox[3] = box.upperBound.y;
            s->tightBoxSearch = search;
        }
        b2AABB box;
        box.lowerBound.Set(s->tightBox[0], s->tightBox[1]);
        box.upperBound.Set(s->tightBox[2], s->tightBox[3]);
        return box;
    };
    for (ColliderState* cs : colliders_) {
        // Searching starts from triggers only. Two solid non-dynamic colliders therefore give no
        // pair, and a trigger against a solid one is found from the trigger's side.
        if (!cs->fixture || !cs->c->isTrigger_) continue;
        b2Body* body = cs->body->body;
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
        const b2Shape* shape = cs->fixture->GetShape();
        const b2Transform& xf = body->GetTransform();
        const b2AABB box = tightBox(cs, shape, xf);
        // The remembered results belong to one build of this fixture; a rebuilt shape starts with
        // none.
        if (cs->overlapMemoFixture != cs->fixtureSerial) {
            cs->overlapMemoCount = 0;
            cs->overlapMemoFixture = cs->fixtureSerial;
        }
        auto cb = MakeCb(&bp, [&](ColliderState* o) {
            // Colliders on the same body do not notify each other.
            if (o == cs || o->body == cs->body) return;
            b2Body* ob = o->body->body;
            if (ob->GetType() == b2_dynamicBody) return;
            // The exact test only where the tight boxes meet (the tree's boxes are fattened); the
            // slack covers the distance under which the exact test still reports an overlap.
            const b2Shape* other = o->fixture->GetShape();
            const b2AABB otherBox = tightBox(o, other, ob->GetTransform());
            constexpr float kSlack = 1e-4f;
            if (otherBox.lowerBound.x > box.upperBound.x + kSlack || box.lowerBound.x > otherBox.upperBound.x + kSlack ||
                otherBox.lowerBound.y > box.upperBound.y + kSlack || box.lowerBound.y > otherBox.upperBound.y + kSlack)
                return;
            const b2Transform& oxf = ob->GetTransform();
            ColliderState::OverlapMemo* memo = nullptr;
            for (int k = 0; k < cs->overlapMemoCount; ++k)
                if (cs->overlapMemo[k].other == o->fixtureSerial) {
                    memo = &cs->overlapMemo[k];
                    break;
                }
            bool overlap;
            // The result is reused if neither pose has changed by a bit. The shapes need no check,
            // since the serials change whenever a fixture is rebuilt.
            if (memo && std::memcmp(memo->pose, &xf, sizeof memo->pose) == 0 &&
                std::memcmp(memo->otherPose, &oxf, sizeof memo->otherPose) == 0) {
                overlap = memo->overlap;
            } else {
                overlap = b2TestOverlap(shape, 0, other, 0, xf, oxf);
                // With all slots taken the overlap is still tested, it is just not remembered.
                if (!memo && cs->overlapMemoCount < ColliderState::kOverlapMemos) {
                    memo = &cs->overlapMemo[cs->overlapMemoCount++];
                    memo->other = o->fixtureSerial;
                }
                if (memo) {
                    std::memcpy(memo->pose, &xf, sizeof memo->pose);
                    std::memcpy(memo->otherPose, &oxf, sizeof memo->otherPose);
                    memo->overlap = overlap;
                }
            }
            if (memo) memo->search = search;
            if (!overlap) return;
            Pair p;
            // The same rule as in CollectPairs, the earlier collider first, so that keys match
            // from step to step.
            p.a = cs->seq < o->seq ? cs : o;
            p.b = cs->seq < o->seq ? o : cs;
            p.trigger = true;
            cur_.push_back(p);
        });
        bp.Query(&cb, box);
        // Fixtures not met this time leave the memo.
        int kept = 0;
        // Keeps the entries met in this search by moving them to the front, which frees slots for
        // new neighbours.
        for (int k = 0; k < cs->overlapMemoCount; ++k)
            if (cs->overlapMemo[k].search == search) cs->overlapMemo[kept++] = cs->overlapMemo[k];
        cs->overlapMemoCount = kept;
    }
}

void PhysicsWorld2D::Purge(ColliderState* cs) {
    // Without this prev_ would hold pointers to a record that may be deleted, and the next step
    // would report an exit for it.
    prev_.erase(std::remove_if(prev_.begin(), prev_.end(), [cs](const Pair& p) { return p.a == cs || p.b == cs; }), prev_.end());
}

// Delivers one event to one side of the pair; OnFixedStep calls it for a first and then for b.
// Receivers are the components on the collider's own object and on its body's object.
void PhysicsWorld2D::DeliverSide(const Event& e, bool toB) {
    ColliderState* own = toB ? e.pair.b : e.pair.a;
    ColliderState* other = toB ? e.pair.a : e.pair.b;
    // A callback before this one may have destroyed or disabled either collider.
    if (!own->fixture || !other->fixture || !own->c->IsAlive() || !other->c->IsAlive()) return;
    Collider2D* ownC = own->c;
    Collider2D* otherC = other->c;
    receivers_.clear();
    GameObject* first = ownC->gameObject();
    GameObject* second = own->body->go;
    static constexpr Component::ContactHook kHooks[2][3] = {
        {Component::kCollisionEnterHook, Component::kCollisionStayHook, Component::kCollisionExitHook},
        {Component::kTriggerEnterHook, Component::kTriggerStayHook, Component::kTriggerExitHook}};
    // Indexed by the numeric value of the kind, so the values of EventKind must follow the table's
    // order: enter, stay, exit.
    const Component::ContactHook hook = kHooks[e.pair.trigger ? 1 : 0][int(e.kind)];
    // Components whose type leaves this notification empty are not called (the call would do nothing).
    auto collect = [this, hook](GameObject* g) {
        if (!g->IsAlive() || !g->activeInHierarchy()) return;
        for (auto& comp : g->components())
            if (!comp->LeavesContactHookEmpty(hook)) receivers_.push_back(comp->id());
    };
    collect(first);
    // A collider on the body's own object would otherwise have its components called twice.
    if (second != first) collect(second);
    if (receivers_.empty()) return;
    Collision2D col;
    if (!e.pair.trigger) {
        col.gameObject = other->body->go;
        col.transform = col.gameObject->transform();
        col.collider = otherC;
        col.otherCollider = ownC;
        col.rigidbody = other->body->rb;
        col.otherRigidbody = own->body->rb;
        // The stored velocity is b minus a, which is what a should see. If a rests and b falls at
        // (0, -3), a receives (0, -3) and b receives (0, 3).
        col.relativeVelocity = toB ? -e.pair.relVel : e.pair.relVel;
        if (e.kind != EventKind::Exit) {
            col.contactCount = e.pair.pointCount;
            // The pair's normal points from a to b: toward b already, flipped for a.
            Vec2 n = toB ? e.pair.normal : -e.pair.normal;
            for (int k = 0; k < col.contactCount; ++k) {
                col.contacts[k].point = e.pair.points[k];
                col.contacts[k].normal = n;
                col.contacts[k].separation = e.pair.separations[k];
                col.contacts[k].collider = otherC;
                col.contacts[k].otherCollider = ownC;
            }
        }
    }
    for (size_t k = 0; k < receivers_.size(); ++k) {
        auto* comp = static_cast<Component*>(ResolveObject(receivers_[k]));
        // Checked again for each receiver, since the previous callback may have destroyed this
        // component or the other collider.
        if (!comp || !otherC->IsAlive()) continue;
        if (e.pair.trigger) {
            switch (e.kind) {
                case EventKind::Enter: comp->OnTriggerEnter2D(otherC); break;
                case EventKind::Stay: comp->OnTriggerStay2D(otherC); break;
                case EventKind::Exit: comp->OnTriggerExit2D(otherC); break;
            }
        } else {
            switch (e.kind) {
                case EventKind::Enter: comp->OnCollisionEnter2D(col); break;
                case EventKind::Stay: comp->OnCollisionStay2D(col); break;
                case EventKind::Exit: comp->OnCollisionExit2D(col); break;
            }
        }
    }
}

// ---------------------------------------------------------------- queries

int PhysicsWorld2D::Raycast(Vec2 origin, Vec2 dir, float distance, unsigned mask, RaycastHit2D* out, int max) {
    struct Hit {
        ColliderState* cs;
        float t;
        Vec2 normal;
    };
    // Kept between calls to reuse its memory; it must be emptied at each start.
    static thread_local std::vector<Hit> hits;
    hits.clear();
    const bool triggers = Physics2D::queriesHitTriggers();
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    auto consider = [&](ColliderState* cs) {
        if (!cs->fixture) return;
        if (cs->c->isTrigger_ && !triggers) return;
        if (!Layers::IsInLayerMask(cs->c->gameObject()->layer(), mask)) return;
        float t;
        Vec2 n;
        // The exact test uses the current transform, with dir expected to have unit length, so
        // that t is a distance in world units.
        if (RayShape(ComputeWorldShape(cs->c), origin, dir, distance, t, n)) hits.push_back({cs, t, n});
    };
    auto cb = MakeCb(&bp, consider);
    if (distance > 0) {
        b2RayCastInput in;
        in.p1 = B(origin);
        in.p2 = B(origin + dir * distance);
        in.maxFraction = 1;
        bp.RayCast(&cb, in);
    } else {
        // Box2D cannot cast a ray of no length, so a distance of 0 becomes a point search. A
        // collider that contains the origin is then reported at distance 0.
        b2AABB box;
        box.lowerBound = box.upperBound = B(origin);
        bp.Query(&cb, box);
    }
    // Tree order is arbitrary. Sorting by distance, then by creation, makes the result repeatable,
    // and doing it before the cut to max keeps the nearest hits.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.t != b.t ? a.t < b.t : a.cs->seq < b.cs->seq; });
    int n = std::min(int(hits.size()), max);
    for (int i = 0; i < n; ++i) {
        const Hit& h = hits[size_t(i)];
        RaycastHit2D& r = out[i];
        r = {};
        r.collider = h.cs->c;
        r.rigidbody = h.cs->body->rb;
        r.transform = h.cs->body->rb ? h.cs->body->go->transform() : h.cs->c->transform();
        r.point = origin + dir * h.t;
        r.normal = h.normal;
        r.distance = h.t;
        r.fraction = distance > 0 ? h.t / distance : 0;
    }
    return n;
}

void PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, unsigned mask, std::vector<Collider2D*>& out) {
    struct Found {
        ColliderState* cs;
        float z;
    };
    static thread_local std::vector<Found> found;
    found.clear();
    const bool triggers = Physics2D::queriesHitTriggers();
    const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
    auto cb = MakeCb(&bp, [&](ColliderState* cs) {
        if (!cs->fixture) return;
        if (cs->c->isTrigger_ && !triggers) return;
        if (!Layers::IsInLayerMask(cs->c->gameObject()->layer(), mask)) return;
        // The box search also finds colliders near the circle's corners; this drops them. Touching
        // counts as overlapping, and a radius of 0 acts as a point test, since the distance is 0
        // inside a shape.
        if (SqrDistance(ComputeWorldShape(cs->c), center) > radius * radius) return;
        found.push_back({cs, cs->c->transform()->position().z});
    });
    b2AABB box;
    box.lowerBound = B(center - Vec2(radius, radius));
    box.upperBound = B(center + Vec2(radius, radius));
    bp.Query(&cb, box);
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.z != b.z ? a.z < b.z : a.cs->seq < b.cs->seq; });
    out.clear();
    for (const Found& f : found) out.push_back(f.cs->c);
}

float PhysicsWorld2D::interpolationAlpha() const {
    double a = (owner_->time() - lastStepTime_) / stepDt_;
    // With the last step at 1.00 s, a step of 0.02 s and the time at 1.005 s the result is 0.25.
    // The clamp holds the last pose if the next step is late.
    return float(std::clamp(a, 0.0, 1.0));
}

void PhysicsWorld2D::DebugShapes(std::vector<PhysicsDebugShape>& out) const {
    out.clear();
    for (ColliderState* cs : colliders_) {
        if (!cs->fixture) continue;
        WorldShape s = ComputeWorldShape(cs->c);
        PhysicsDebugShape d;
        d.isTrigger = cs->c->isTrigger_;
        d.bodyType = cs->body->rb ? cs->body->rb->bodyType_ : RigidbodyType2D::Static;
        d.center = s.center;
        if (s.circle) {
            d.kind = PhysicsDebugShape::Kind::Circle;
            d.radius = s.radius;
        } else {
            Vec2 ex = s.axisX * s.half.x, ey = s.axisY * s.half.y;
            // Starts at the corner that is lowest on both of the box's own axes and goes round
            // counter-clockwise.
            d.corners[0] = s.center - ex - ey;
            d.corners[1] = s.center + ex - ey;
            d.corners[2] = s.center + ex + ey;
            d.corners[3] = s.center - ex + ey;
        }
        out.push_back(d);
    }
    // After a step prev_ holds that step's pairs, because the lists were swapped before delivery.
    // Pairs purged since are no longer drawn.
    for (const Pair& p : prev_)
        for (int k = 0; k < p.pointCount; ++k) {
            PhysicsDebugShape d;
            d.kind = PhysicsDebugShape::Kind::Contact;
            d.center = p.points[k];
            d.normal = p.normal;
            out.push_back(d);
        }
}

}  // namespace eng::phys
