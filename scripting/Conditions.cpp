// Conditions on level objects.
#include "scripting/Conditions.h"

#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "engine/render/SpriteRenderer.h"
#include "scripting/Check.h"

using namespace eng;

bool ConditionActive::VerifyCondition() {
    // A missing target is logged and answers false, the same answer as for an inactive one.
    GameObject* go = scripting::Need(this, targetObj, "targetObj", "VerifyCondition", "answers false");
    return go && go->activeSelf();
}

void ConditionActive::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("targetObj", targetObj); }

// Uses nothing prepared in Start, so it can answer for an object that has been switched off from
// the beginning.
bool ConditionUnActive::VerifyCondition() { return !gameObject()->activeSelf(); }

// Taken once: a collider added later is not noticed, and a check made before Start finds c2d
// empty, logs that and answers false.
void ConditionColliderEnable::Start() { c2d = gameObject()->GetComponent<Collider2D>(); }

bool ConditionColliderEnable::VerifyCondition() {
    Collider2D* c = scripting::Need(this, c2d, "c2d (taken when the condition starts)", "VerifyCondition", "answers false");
    return c && c->enabled();
}

void ConditionColliderEnable::Validate(LoadContext& ctx) const {
    // c2d is filled only in Start, so at load this looks for the collider itself; Required would
    // report c2d even on a correct object.
    if (!gameObject()->GetComponent<Collider2D>()) scripting::Checker(ctx).Problem("c2d", "the object has no 2D collider");
}

// Kept for later checks in the same way as c2d, with the same need for Start to have run.
void ConditionSpriteColor::Start() { sr = gameObject()->GetComponent<SpriteRenderer>(); }

bool ConditionSpriteColor::VerifyCondition() {
    SpriteRenderer* s = scripting::Need(this, sr, "sr (taken when the condition starts)", "VerifyCondition", "answers false");
    // The tolerance absorbs rounding: one channel off by 0.000001 still matches, one off by 0.001
    // does not.
    return s && s->color.Approximately(targetColor);
}

void ConditionSpriteColor::Validate(LoadContext& ctx) const {
    if (!gameObject()->GetComponent<SpriteRenderer>()) scripting::Checker(ctx).Problem("sr", "the object has no sprite renderer");
}

bool ConditionPosY::VerifyCondition() {
    // The height is relative to the parent, so moving the parent changes nothing. With minY 1 and
    // maxY 2, both 1 and 2 pass and 2.5 fails; a minY above maxY can never be met.
    float y = transform()->localPosition().y;
    return y >= minY && y <= maxY;
}

bool ConditionTriggerCount::VerifyCondition() {
    TriggerBase* t = scripting::Need(this, trigger, "trigger", "VerifyCondition", "answers false");
    // With count 3, the third firing and those after it answer true. A count of 0 is met before
    // the trigger has fired at all.
    return t && t->triggerCount >= count;
}

void ConditionTriggerCount::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("trigger", trigger); }

// c2d and sr are not registered as fields, because Start takes them from the condition's own
// object.
TARVO_REGISTER(RegisterConditions) {
    TypeBuilder<ConditionActive>("ConditionActive").Base<BaseCondition>().Field("targetObj", &ConditionActive::targetObj);
    TypeBuilder<ConditionUnActive>("ConditionUnActive").Base<BaseCondition>();
    TypeBuilder<ConditionColliderEnable>("ConditionColliderEnable").Base<BaseCondition>();
    TypeBuilder<ConditionSpriteColor>("ConditionSpriteColor")
        .Base<BaseCondition>()
        .Field("targetColor", &ConditionSpriteColor::targetColor);
    TypeBuilder<ConditionPosY>("ConditionPosY")
        .Base<BaseCondition>()
        .Field("minY", &ConditionPosY::minY)
        .Field("maxY", &ConditionPosY::maxY);
    TypeBuilder<ConditionTriggerCount>("ConditionTriggerCount")
        .Base<BaseCondition>()
        .Field("trigger", &ConditionTriggerCount::trigger)
        .Field("count", &ConditionTriggerCount::count);
}
