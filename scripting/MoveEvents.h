#pragma once
// Movement and transform events: they move, turn, scale, re-parent or push level objects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Events.h"

namespace eng {
class Rigidbody2D;
}

// Chases targetObject (or the player's unit) late in every frame while the game runs.
class EventMoveToTarget : public eng::Component {
public:
    bool isCurUnit = false;
    eng::Ref<eng::GameObject> targetObject;
    float moveSpeed = 0;
    bool moveTo = true;

    void Move() { moveTo = true; }
    void StopMove() { moveTo = false; }
    void Start() override;
    void LateUpdate() override;
    void Validate(eng::LoadContext& ctx) const override;
};

// Copies targetTsf's world position every physics step.
class EventFollowObject : public eng::Component {
public:
    eng::Ref<eng::GameObject> targetTsf;
    void FixedUpdate() override;
    void Validate(eng::LoadContext& ctx) const override;

private:
    bool reported_ = false;
};

// A counterweight: while `move`, thisTsf sinks and otherTsf rises until thisTsf reaches bottomPosY.
class EventUpDown : public eng::Component {
public:
    float speed = 0;
    eng::Ref<eng::GameObject> otherTsf;
    eng::Ref<eng::GameObject> thisTsf;
    float bottomPosY = 0;
    bool move = false;

    void Move(bool value) { move = value; }
    void Update() override;
    void Validate(eng::LoadContext& ctx) const override;

private:
    bool reported_ = false;
};

// Pushes its own rigid body once with `force`.
class EventAddForce : public eng::Component {
public:
    eng::Ref<eng::Rigidbody2D> mBody;
    eng::Vec2 force;
    void Start() override;
    void AddForce();
    void Validate(eng::LoadContext& ctx) const override;
};

// Changes a rigid body: kinematic or not, locks, velocity.
class EventSetRigidbody : public eng::Component {
public:
    eng::Ref<eng::Rigidbody2D> m_body;
    eng::Vec2 velocityV2;
    void SetIsKinematic(bool isKinematic);
    void FreezeRotation(bool freeze);
    void FreezePosX();
    void SetVelocity();
    void Validate(eng::LoadContext& ctx) const override;
};

// Jumps the unit (or a given object) to the next of a list of places, in turn.
class EventSetPosition : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> TSF;
    int index = 0;
    void SetPosition(eng::Transform* tsf);
    void SetPosition() { SetPosition(nullptr); }
    void Validate(eng::LoadContext& ctx) const override;
};

// Attaches the unit (or a given object) to parentTsf and detaches it again, keeping its place.
class EventSetParent : public eng::Component {
public:
    eng::Ref<eng::GameObject> parentTsf;
    void SetParent(eng::Transform* tsf);
    void SetParent() { SetParent(nullptr); }
    void SetParentNull(eng::Transform* tsf);
    void SetParentNull() { SetParentNull(nullptr); }
    void Validate(eng::LoadContext& ctx) const override;
};
