#pragma once
// 2D physics on Box2D: bodies, colliders, contact and overlap notifications, queries.
// Units are world units (metres); gravity (0, -9.81); fixed step 0.02 s run by the frame loop.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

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
    Rigidbody2D* rigidbody = nullptr;     // the other body
    Vec2 relativeVelocity;
    ContactPoint2D contacts[kMaxContacts];
    int contactCount = 0;
    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Transform* transform = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSec);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    float mass() const { return mass_; }
    void SetMass(float m);
    int constraints() const { return constraints_; }
    void SetConstraints(int c);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
    void SetFreezeRotation(bool f);
    // Force: integrated over one physics step. Impulse: an instant change of momentum.
    void AddForce(Vec2 f, ForceMode2D mode = ForceMode2D::Force);
    Vec2 position() const;
    void MovePosition(Vec2 p);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool s);

    // Serialised settings.
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    int constraints_ = kConstraintNone;
    bool simulated_ = true;

    void* body = nullptr;  // the Box2D body, owned by the physics world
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
    bool OverlapPoint(Vec2 p) const;

    bool isTrigger_ = false;
    Vec2 offset_;
    void* fixture = nullptr;  // the Box2D fixture, owned by the physics world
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
    // Whether ray casts and overlap tests report trigger colliders (default false).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Hits along the ray, nearest first, at most `max`; a collider the ray starts in is reported
    // (distance 0). Returns the number of hits.
    static int RaycastNonAlloc(Vec2 origin, Vec2 direction, RaycastHit2D* results, int max, float distance,
                               unsigned layerMask = Layers::DefaultRaycastMask);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, unsigned layerMask = Layers::DefaultRaycastMask);
    static int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out, unsigned layerMask = ~0u);
    static Collider2D* OverlapCircle(Vec2 center, float radius, unsigned layerMask = ~0u);
    // Colliders under a world point (pointer input).
    static int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, unsigned layerMask = ~0u);
};

}  // namespace eng
