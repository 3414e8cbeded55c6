#pragma once
// 2D physics on Box2D: bodies, colliders, contact and overlap notifications, queries.
// Units are world units (metres); gravity (0, -9.81); fixed step 0.02 s run by the frame loop.
// The physics world joins the running World by itself when the first body or collider is enabled
// (see docs/physics.md for the contact rules and the choices made).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
namespace phys {
struct BodyState;
struct ColliderState;
class PhysicsWorld2D;
}  // namespace phys

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum RigidbodyConstraints2D : int {
    kConstraintNone = 0, kFreezePositionX = 1, kFreezePositionY = 2, kFreezeRotation = 4,
    kFreezePosition = 3, kFreezeAll = 7
};

struct Bounds {
    Vec3 center, size;
    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool Contains(Vec3 p) const;
};

struct ContactPoint2D {
    Vec2 point;
    // Points from the other object toward the receiving object; exactly +-1 on axis-aligned faces.
    Vec2 normal;
    float separation = 0;
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
};

// A solid contact as seen by the receiving object.
struct Collision2D {
    static constexpr int kMaxContacts = 2;
    GameObject* gameObject = nullptr;  // the other object (owner of the other body)
    Transform* transform = nullptr;
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // own collider
    Rigidbody2D* rigidbody = nullptr;     // the other body (nullptr for a collider without one)
    Rigidbody2D* otherRigidbody = nullptr;  // own body
    // Velocity of the other body minus the own one, before the step that reported the contact.
    Vec2 relativeVelocity;
    ContactPoint2D contacts[kMaxContacts];
    int contactCount = 0;  // 0 on exit
    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the body the collider is attached to, if any
    Transform* transform = nullptr;    // the body's transform, else the collider's
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// World-space outline of a collider or a contact point, for the debug overlay.
struct PhysicsDebugShape {
    enum class Kind { Box, Circle, Contact };
    Kind kind = Kind::Box;
    Vec2 corners[4];  // Box: counter-clockwise
    Vec2 center;      // Circle centre; Contact point
    float radius = 0;
    Vec2 normal;      // Contact: from the first collider toward the second
    bool isTrigger = false;
    RigidbodyType2D bodyType = RigidbodyType2D::Static;
};

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    Vec2 velocity() const;
    // Exact: the value read back is the value written.
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degPerSec);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    float mass() const { return mass_; }
    void SetMass(float m);
    void SetLinearDrag(float d);
    void SetAngularDrag(float d);
    int constraints() const { return constraints_; }
    void SetConstraints(int c);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
    void SetFreezeRotation(bool f);
    // Force: integrated over the next physics step (dv = F/m * dt). Impulse: an instant change of momentum.
    void AddForce(Vec2 f, ForceMode2D mode = ForceMode2D::Force);
    // Simulated position and rotation (degrees) of the body.
    Vec2 position() const;
    float rotation() const;
    // Moves the body to p during the next step (kinematic bodies push what they meet).
    void MovePosition(Vec2 p);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool s);
    // Position for drawing between the last two steps: alpha 0 = previous step, 1 = last step.
    Vec2 InterpolatedPosition(float alpha) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Serialised settings.
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    int constraints_ = kConstraintNone;
    bool freezeRotationOnLoad_ = false;  // asset convenience "freezeRotation": adds the rotation lock at wake
    bool simulated_ = true;

    void* body = nullptr;  // the Box2D body, owned by the physics world

private:
    friend class phys::PhysicsWorld2D;
    friend class Physics2D;
    phys::BodyState* state_ = nullptr;
    Vec2 pendingVelocity_;  // velocity set before the body exists
    float pendingAngularVelocity_ = 0;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);
    // World-space bounds; empty (size 0) while the collider is disabled or inactive.
    Bounds bounds() const;
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point lies in the collider (false while disabled).
    bool OverlapPoint(Vec2 p) const;

    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    void* fixture = nullptr;  // the Box2D fixture, owned by the physics world

protected:
    Collider2D() = default;
    // The shape changed: rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class phys::PhysicsWorld2D;
    phys::ColliderState* state_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float radius_ = 0.5f;
};

class Physics2D {
public:
    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    // Whether ray casts, overlap tests and collider pointer events report trigger colliders (default false).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Gravity (0, -9.81) and queries-hit-triggers off (the settings outlive worlds; tests reset them).
    static void ResetSettings();
    // Hits along the ray, nearest first, at most `max`; a collider the ray starts in is reported
    // (distance 0, normal against the ray). Returns the number of hits.
    static int RaycastNonAlloc(Vec2 origin, Vec2 direction, RaycastHit2D* results, int max, float distance,
                               unsigned layerMask = Layers::DefaultRaycastMask);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, unsigned layerMask = Layers::DefaultRaycastMask);
    // Colliders overlapping a circle, by increasing z, then creation order; `out` is replaced.
    static int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                                unsigned layerMask = Layers::DefaultRaycastMask);
    static Collider2D* OverlapCircle(Vec2 center, float radius, unsigned layerMask = Layers::DefaultRaycastMask);
    // Colliders under a world point (pointer input), ordered as OverlapCircleAll.
    static int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, unsigned layerMask = Layers::DefaultRaycastMask);
    static Collider2D* OverlapPoint(Vec2 point, unsigned layerMask = Layers::DefaultRaycastMask);

    // Bodies follow transforms moved by code; done before every step and query, callable by hand.
    static void SyncTransforms();
    // Fraction of a physics step elapsed since the last step, for drawing interpolated bodies.
    static float interpolationAlpha();
    // What to add to a drawn object's simulated world position so that it shows at the interpolated
    // pose of the nearest dynamic body at or above it (zero when there is none).
    static Vec2 DrawOffset(const Transform* t, float alpha);
    // Collider outlines and this step's contact points in world space (debug overlay).
    static void DebugShapes(std::vector<PhysicsDebugShape>& out);
};

}  // namespace eng
