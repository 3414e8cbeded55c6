// A condition on a number box of the level.
#include "engine/reflect/Register.h"
#include "gadgets/NumberBox.h"
#include "scripting/Check.h"
#include "scripting/TriggerBase.h"

namespace {
// The box shows targetNumber.
class ConditionNumberBox : public BaseCondition {
public:
    // Set by the level; nothing here looks for a box by itself.
    eng::Ref<NumberBox> targetBox;
    int targetNumber = 0;
    bool VerifyCondition() override {
        // Need logs an unset or destroyed box and returns null, so the test below stops before
        // reading curNumber. With targetNumber 3, a box at 3 answers true and one at 4 false.
        NumberBox* box = scripting::Need(this, targetBox, "targetBox", "VerifyCondition", "answers false");
        return box && box->curNumber == targetNumber;
    }
    // Reports an unset box at load, before a trigger first asks.
    void Validate(eng::LoadContext& ctx) const override { scripting::Checker(ctx).Required("targetBox", targetBox); }
};
}  // namespace

TARVO_REGISTER(RegisterConditionNumberBox) {
    eng::TypeBuilder<ConditionNumberBox>("ConditionNumberBox")
        .Base<BaseCondition>()
        .Doc("True when the number box targetBox shows targetNumber.")
        .Field("targetBox", &ConditionNumberBox::targetBox)
        .Field("targetNumber", &ConditionNumberBox::targetNumber);
}
