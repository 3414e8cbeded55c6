// Conditions on the player's unit and the game's settings.
#include "actors/UnitMovement.h"
#include "engine/reflect/Register.h"
#include "foundation/SoundManager.h"
#include "scripting/Check.h"
#include "scripting/Conditions.h"
#include "scripting/GameAccess.h"

using namespace eng;

namespace {
// Shared by the unit conditions: a missing unit is logged under the asking condition's name, and
// callers still have to test for null.
UnitMovement* Unit(const Component* who) {
    UnitMovement* u = scripting::CurUnit();
    if (!u) scripting::Fault(who, "VerifyCondition", "there is no player unit", "answers false");
    return u;
}
}  // namespace

bool ConditionIsGetKey::VerifyCondition() {
    UnitMovement* u = Unit(this);
    // A unit without a key object simply answers false, with no log line, as that is no wiring
    // error.
    GameObject* key = u ? u->key.get() : nullptr;
    return key && key->activeSelf();
}

bool ConditionUnitLocalScale::VerifyCondition() {
    UnitMovement* u = Unit(this);
    GameObject* body = u ? u->bodyRoot.get() : nullptr;
    // An exact comparison: a body scaled to 0.5 matches neither 1 nor -1.
    return body && body->transform()->localScale().x == scaleX;
}

bool ConditionSoundClose::VerifyCondition() {
    SoundManager* sm = SoundManager::Instance();
    // Without a sound manager the answer is false, as if the sounds were on.
    return sm && !sm->soundOpen;
}

TARVO_REGISTER(RegisterGameConditions) {
    TypeBuilder<ConditionIsGetKey>("ConditionIsGetKey").Base<BaseCondition>();
    TypeBuilder<ConditionUnitLocalScale>("ConditionUnitLocalScale")
        .Base<BaseCondition>()
        .Field("scaleX", &ConditionUnitLocalScale::scaleX);
    TypeBuilder<ConditionSoundClose>("ConditionSoundClose").Base<BaseCondition>();
}
