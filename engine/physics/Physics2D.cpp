/*
 * The component side of 2D physics and the static query functions. Bodies and colliders keep their
 * own settings and, while state_ is set, tell PhysicsWorld2D about changes; without it a setter
 * just stores the value. Body getters read the Box2D body when there is one and otherwise fall
 * back to pending values or the transform. Queries check their arguments, sync transforms and then
 * pass the work to the world. The registration at the end exposes fields and methods by name.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/reflect/Register.h"

namespace eng {
using phys::PhysicsWorld2D;

namespace {
// Kept outside PhysicsWorld2D, so gravity and the trigger setting can be read and changed while no
// world exists.
struct Settings {
    Vec2 gravity{0, -9.81f};
    bool queriesHitTriggers = false;
};
Settings& settings() {
    static Settings s;
    return s;
}
// The result may be null; callers test it before use.
b2Body* BodyOf(const Rigidbody2D* rb) { return static_cast<b2Body*>(rb->body); }
}  // namespace

bool Bounds::Contains(Vec3 p) const {
    // The borders count as inside. Collider bounds have no depth, so for those p.z must equal the
    // collider's z exactly.
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// ---------------------------------------------------------------- Rigidbody2D

Rigidbody2D::~Rigidbody2D() {
    if (state_)
        if (auto* w = PhysicsWorld2D::Get()) w->BodyFreed(this);
}

void Rigidbody2D::Awake() {
    // Only adds the bit; when the flag is off, a rotation freeze already in constraints_ stays.
    if (freezeRotationOnLoad_) constraints_ |= kFreezeRotation;
}

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Ensure().BodyEnabled(this); }

void Rigidbody2D::OnDisable() {
    if (state_)
        if (auto* w = PhysicsWorld2D::Get()) w->BodyDisabled(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (t == bodyType_) return;
    bodyType_ = t;
    // A set state_ is taken to mean that a world exists, so Get() is used without a test here and
    // in the setters below.
    if (state_) PhysicsWorld2D::Get()->BodyTypeChanged(this);
}

Vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = BodyOf(this)) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return pendingVelocity_;
}

// Without a body the value waits in pendingVelocity_, which velocity() returns in the meantime.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (b2Body* b = BodyOf(this)) b->SetLinearVelocity({v.x, v.y});
    else pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians, this interface in degrees: 180 degrees a second here is about 3.14
    // there.
    if (b2Body* b = BodyOf(this)) return b->GetAngularVelocity() * kRad2Deg;
    return pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degPerSec) {
    if (b2Body* b = BodyOf(this)) b->SetAngularVelocity(degPerSec * kDeg2Rad);
    else pendingAngularVelocity_ = degPerSec;
}

void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    if (b2Body* b = BodyOf(this)) b->SetGravityScale(g);
}

void Rigidbody2D::SetMass(float m) {
    mass_ = m;
    if (state_) PhysicsWorld2D::Get()->MassChanged(this);
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag = d;
    if (state_) PhysicsWorld2D::Get()->BodySettingsChanged(this);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag = d;
    if (state_) PhysicsWorld2D::Get()->BodySettingsChanged(this);
}

void Rigidbody2D::SetConstraints(int c) {
    // Bits outside kFreezeAll are dropped.
    constraints_ = c & kFreezeAll;
    if (state_) PhysicsWorld2D::Get()->ConstraintsChanged(this);
}

// Changes the rotation bit alone: constraints 1 (freeze x) become 5 when switched on and 1 again
// when switched off.
void Rigidbody2D::SetFreezeRotation(bool f) { SetConstraints(f ? constraints_ | kFreezeRotation : constraints_ & ~kFreezeRotation); }

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    b2Body* b = BodyOf(this);
    // Without a body the push is dropped, not kept for later as a velocity is.
    if (!b) return;
    // A force acts over the next step, so its effect depends on the step length; an impulse
    // changes the velocity at once by f / mass. Both act at the centre, so they cause no spin, and
    // true wakes a sleeping body.
    if (mode == ForceMode2D::Force) b->ApplyForceToCenter({f.x, f.y}, true);
    else b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
}

Vec2 Rigidbody2D::position() const {
    if (b2Body* b = BodyOf(this)) return {b->GetPosition().x, b->GetPosition().y};
    return transform()->position().xy();
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap its angle: after one and a half turns this returns 540.
    if (b2Body* b = BodyOf(this)) return b->GetAngle() * kRad2Deg;
    return transform()->eulerAngles().z;
}

void Rigidbody2D::MovePosition(Vec2 p) {
    // With a body the move goes through the world; otherwise the transform is set directly and
    // keeps its z.
    if (state_ && body) PhysicsWorld2D::Get()->MoveBody(this, p);
    else transform()->SetPosition({p.x, p.y, transform()->position().z});
}

void Rigidbody2D::SetSimulated(bool s) {
    if (s == simulated_) return;
    simulated_ = s;
    if (state_) PhysicsWorld2D::Get()->SimulatedChanged(this);
}

Vec2 Rigidbody2D::InterpolatedPosition(float alpha) const {
    if (!state_ || !body) return position();
    // A straight blend of the last two step positions: from x = 1 to x = 2 with alpha 0.25 gives
    // 1.25.
    return state_->prevPos + (state_->curPos - state_->prevPos) * alpha;
}

// ---------------------------------------------------------------- colliders

Collider2D::~Collider2D() {
    if (state_)
        if (auto* w = PhysicsWorld2D::Get()) w->ColliderFreed(this);
}

void Collider2D::OnEnable() { PhysicsWorld2D::Ensure().ColliderEnabled(this); }

void Collider2D::OnDisable() {
    if (state_)
        if (auto* w = PhysicsWorld2D::Get()) w->ColliderDisabled(this);
}

void Collider2D::SetIsTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    if (state_) PhysicsWorld2D::Get()->TriggerChanged(this);
}

void Collider2D::SetOffset(Vec2 o) {
    offset_ = o;
    ShapeChanged();
}

// Every setter that alters the geometry (offset, size, radius) ends here, after storing its value,
// so the world reads the new one.
void Collider2D::ShapeChanged() {
    if (state_) PhysicsWorld2D::Get()->ShapeChanged(this);
}

Bounds Collider2D::bounds() const {
    // A disabled or inactive collider reports default bounds, not its last ones.
    if (!isActiveAndEnabled()) return {};
    phys::WorldShape s = phys::ComputeWorldShape(this);
    Bounds b;
    float z = transform()->position().z;
    b.center = {s.center.x, s.center.y, z};
    if (s.circle) {
        b.size = {2 * s.radius, 2 * s.radius, 0};
    } else {
        // Projects the turned box's half sizes onto the world axes. Half sizes 2 and 1 at 45
        // degrees give ex = 0.707 * 2 + 0.707 * 1, about 2.12, so a width of about 4.24.
        float ex = std::fabs(s.axisX.x) * s.half.x + std::fabs(s.axisY.x) * s.half.y;
        float ey = std::fabs(s.axisX.y) * s.half.x + std::fabs(s.axisY.y) * s.half.y;
        b.size = {2 * ex, 2 * ey, 0};
    }
    return b;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The body the world has linked comes first; the search through the parents serves colliders
    // without one, such as those not yet enabled.
    if (state_ && state_->body) return state_->body->rb;
    return gameObject()->GetComponentInParent<Rigidbody2D>();
}

// Tests this collider's shape alone: no layer mask is applied, and an inactive collider contains
// nothing.
bool Collider2D::OverlapPoint(Vec2 p) const {
    return isActiveAndEnabled() && phys::ShapeContains(phys::ComputeWorldShape(this), p);
}

void BoxCollider2D::SetSize(Vec2 s) {
    size_ = s;
    ShapeChanged();
}

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

// ---------------------------------------------------------------- Physics2D

Vec2 Physics2D::gravity() { return settings().gravity; }
void Physics2D::SetGravity(Vec2 g) { settings().gravity = g; }
bool Physics2D::queriesHitTriggers() { return settings().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { settings().queriesHitTriggers = on; }
void Physics2D::ResetSettings() { settings() = Settings{}; }

int Physics2D::RaycastNonAlloc(Vec2 origin, Vec2 direction, RaycastHit2D* results, int max, float distance, unsigned layerMask) {
    PhysicsWorld2D* w = PhysicsWorld2D::Get();
    if (!w || !results || max <= 0) return 0;
    float len = direction.Magnitude();
    // Written as a negated test so that NaN fails as well; a zero direction would otherwise divide
    // by zero below.
    if (!(len > 0) || !std::isfinite(len)) return 0;
    // Negative and NaN distances become 0, and the cap on the next line turns infinity into a
    // finite ray length.
    if (!(distance >= 0)) distance = 0;
    distance = std::min(distance, 1e7f);
    // Brings transforms changed by code since the last step into the world; without it the ray
    // would meet old positions.
    w->SyncTransforms();
    // Dividing by the length makes distance count in world units: direction (3, 4) becomes (0.6,
    // 0.8).
    return w->Raycast(origin, direction / len, distance, layerMask, results, max);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, unsigned layerMask) {
    RaycastHit2D hit;
    // When nothing is hit, the default RaycastHit2D is returned unchanged.
    RaycastNonAlloc(origin, direction, &hit, 1, distance, layerMask);
    return hit;
}

int Physics2D::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out, unsigned layerMask) {
    // Cleared before the early return, so a caller never sees hits of an earlier query. The radius
    // test also rejects NaN.
    out.clear();
    PhysicsWorld2D* w = PhysicsWorld2D::Get();
    if (!w || !(radius >= 0)) return 0;
    w->SyncTransforms();
    w->OverlapCircle(center, radius, layerMask, out);
    return int(out.size());
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, unsigned layerMask) {
    static thread_local std::vector<Collider2D*> found;
    return OverlapCircleAll(center, radius, found, layerMask) ? found.front() : nullptr;
}

int Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, unsigned layerMask) {
    // A point is a circle of radius 0, which the radius check lets through.
    return OverlapCircleAll(point, 0, out, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, unsigned layerMask) { return OverlapCircle(point, 0, layerMask); }

void Physics2D::SyncTransforms() {
    if (auto* w = PhysicsWorld2D::Get()) w->SyncTransforms();
}

float Physics2D::interpolationAlpha() {
    auto* w = PhysicsWorld2D::Get();
    // Without a world, 1 stands for the latest position with no blending.
    return w ? w->interpolationAlpha() : 1.0f;
}

// Returns what to add to an object's position to draw it between two steps. It climbs from t to
// the nearest object with an active body, so children move along with their parent's body. With
// curPos.x 2, prevPos.x 1 and alpha 0.25 the x offset is 1.25 - 2 = -0.75.
Vec2 Physics2D::DrawOffset(const Transform* t, float alpha) {
    for (const GameObject* g = t ? t->gameObject() : nullptr; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        Rigidbody2D* rb = g->GetComponent<Rigidbody2D>();
        if (!rb || !rb->state_ || !rb->body || !rb->state_->active) continue;
        // A static body ends the search: bodies further up no longer count.
        if (rb->bodyType_ == RigidbodyType2D::Static) return {};
        // Moved by code since the step: drawn where it is.
        Vec3 p = g->transform()->position();
        if (p.x != rb->state_->syncedPos.x || p.y != rb->state_->syncedPos.y) return {};
        return rb->InterpolatedPosition(alpha) - rb->state_->curPos;
    }
    return {};
}

void Physics2D::DebugShapes(std::vector<PhysicsDebugShape>& out) {
    out.clear();
    if (auto* w = PhysicsWorld2D::Get()) w->DebugShapes(out);
}

// ---------------------------------------------------------------- registration

TARVO_REGISTER(RegisterPhysics2D) {
    RegisterEnum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    RegisterEnum<ForceMode2D>("ForceMode2D", {{"Force", 0}, {"Impulse", 1}});
    // Fields are bound to the members, not to the setters, so writing one does not notify the
    // world as the methods do. The freezeRotation field takes effect through Awake.
    TypeBuilder<Rigidbody2D>("Rigidbody2D")
        .Doc("2D rigid body; constraints: 1 freeze x, 2 freeze y, 4 freeze rotation")
        .Field("bodyType", &Rigidbody2D::bodyType_)
        .Field("gravityScale", &Rigidbody2D::gravityScale_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("constraints", &Rigidbody2D::constraints_)
        .Field("freezeRotation", &Rigidbody2D::freezeRotationOnLoad_)
        .Field("simulated", &Rigidbody2D::simulated_)
        .Method<&Rigidbody2D::SetIsKinematic>("SetIsKinematic")
        .Method<&Rigidbody2D::SetBodyType>("SetBodyType")
        .Method<&Rigidbody2D::SetGravityScale>("SetGravityScale")
        .Method<&Rigidbody2D::SetMass>("SetMass")
        .Method<&Rigidbody2D::SetFreezeRotation>("SetFreezeRotation")
        .Method<&Rigidbody2D::SetConstraints>("SetConstraints")
        .Method<&Rigidbody2D::SetSimulated>("SetSimulated");
    TypeBuilder<Collider2D>("Collider2D")
        .Field("offset", &Collider2D::offset_)
        .Field("isTrigger", &Collider2D::isTrigger_)
        .Field("friction", &Collider2D::friction_)
        .Field("bounciness", &Collider2D::bounciness_)
        .Method<&Collider2D::SetIsTrigger>("SetIsTrigger");
    // Names Collider2D as its base, so only the box's own size is listed here.
    TypeBuilder<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size_);
    TypeBuilder<CircleCollider2D>("CircleCollider2D")
        .Base<Collider2D>()
        .Field("radius", &CircleCollider2D::radius_)
        .Method<&CircleCollider2D::SetRadius>("SetRadius");
}

}  // namespace eng
