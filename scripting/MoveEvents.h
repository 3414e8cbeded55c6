#pragma once
// Movement and transform events: they move, turn, scale, re-parent or push level objects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Events.h"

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
