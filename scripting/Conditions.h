#pragma once
// The conditions a trigger's conditionList refers to. Each reads the level or game state when asked.
#include "engine/core/Math.h"
#include "scripting/TriggerBase.h"

namespace eng {
class Collider2D;
class SpriteRenderer;
}  // namespace eng

// targetObj is itself active (its parents do not matter).
class ConditionActive : public BaseCondition {
public:
    eng::Ref<eng::GameObject> targetObj;
    bool VerifyCondition() override;
    void Validate(eng::LoadContext& ctx) const override;
};

// The condition's own object is itself not active.
class ConditionUnActive : public BaseCondition {
public:
    bool VerifyCondition() override;
};

// The first 2D collider of the own object (taken at start) is enabled.
class ConditionColliderEnable : public BaseCondition {
public:
    eng::Ref<eng::Collider2D> c2d;
    void Start() override;
    bool VerifyCondition() override;
    void Validate(eng::LoadContext& ctx) const override;
};

// The own sprite's tint (taken at start) equals targetColor (squared distance below 1e-10).
class ConditionSpriteColor : public BaseCondition {
public:
    eng::Ref<eng::SpriteRenderer> sr;
    eng::Color targetColor{0, 0, 0, 0};
    void Start() override;
    bool VerifyCondition() override;
    void Validate(eng::LoadContext& ctx) const override;
};

// The own local y lies in [minY, maxY].
class ConditionPosY : public BaseCondition {
public:
    float minY = 0, maxY = 0;
    bool VerifyCondition() override;
};

// trigger has fired at least `count` times.
class ConditionTriggerCount : public BaseCondition {
public:
    eng::Ref<TriggerBase> trigger;
    int count = 0;
    bool VerifyCondition() override;
    void Validate(eng::LoadContext& ctx) const override;
};

// The player's unit carries the key.
class ConditionIsGetKey : public BaseCondition {
public:
    bool VerifyCondition() override;
};

// The unit faces the way scaleX says: 1 right, -1 left.
class ConditionUnitLocalScale : public BaseCondition {
public:
    float scaleX = 0;
    bool VerifyCondition() override;
};

// The sound effects are switched off.
class ConditionSoundClose : public BaseCondition {
public:
    bool VerifyCondition() override;
};
