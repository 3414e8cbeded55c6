// Conditions on gadgets of the level: a number box, the scale level's unit size.
#include "engine/reflect/Register.h"
#include "gadgets/NumberBox.h"
#include "gadgets/ScaleLevel.h"
#include "scripting/Check.h"
#include "scripting/TriggerBase.h"

namespace {
// The box shows targetNumber.
class ConditionNumberBox : public BaseCondition {
public:
    // Has to be set by the level; an empty reference is an error at load and again on each check.
    eng::Ref<NumberBox> targetBox;
    int targetNumber = 0;
    bool VerifyCondition() override {
        // A box destroyed during play is logged as well, and null ends the test below before
        // curNumber is read.
        NumberBox* box = scripting::Need(this, targetBox, "targetBox", "VerifyCondition", "answers false");
        // Compares for equality: with targetNumber 5, a box that has gone on to 6 no longer
        // answers true.
        return box && box->curNumber == targetNumber;
    }
    void Validate(eng::LoadContext& ctx) const override { scripting::Checker(ctx).Required("targetBox", targetBox); }
};

// The scale level's unit is small.
class ConditionUnitSmall : public BaseCondition {
public:
    // Names the gadget to ask; the unit itself is not looked at.
    eng::Ref<EXScaleLevel> scaleLevel;
    bool VerifyCondition() override {
        EXScaleLevel* sl = scripting::Need(this, scaleLevel, "scaleLevel", "VerifyCondition", "answers false");
        // Reads the state at the moment of asking, so the answer changes back once the state
        // leaves Small. Each other state answers false.
        return sl && sl->curUnitState == EXScaleUnitState::Small;
    }
    void Validate(eng::LoadContext& ctx) const override { scripting::Checker(ctx).Required("scaleLevel", scaleLevel); }
};
}  // namespace

// The field names match those given to Checker, so a load error names the field as it is
// registered.
TARVO_REGISTER(RegisterGadgetConditions) {
    eng::TypeBuilder<ConditionNumberBox>("ConditionNumberBox")
        .Base<BaseCondition>()
        .Doc("True when the number box targetBox shows targetNumber.")
        .Field("targetBox", &ConditionNumberBox::targetBox)
        .Field("targetNumber", &ConditionNumberBox::targetNumber);
    eng::TypeBuilder<ConditionUnitSmall>("ConditionUnitSmall")
        .Base<BaseCondition>()
        .Doc("True while the scale level scaleLevel has made the unit small.")
        .Field("scaleLevel", &ConditionUnitSmall::scaleLevel);
}
