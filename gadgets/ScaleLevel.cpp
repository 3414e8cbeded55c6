/*
 * Keeps the size of the player's unit as one shared state, curUnitState of the level component,
 * which the potions, springs and cups read through their reference to it. A potion requests a
 * change through ChangeUnitState, which applies the new size to the unit and then refreshes the
 * boxes. Springs and cups only compare the state with the size they need. ChangeUnitState does not
 * call UpdateCollider, so the cups follow a new size only at the next UpdateCollider call.
 */
#include "gadgets/ScaleLevel.h"

#include "actors/UnitMovement.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "foundation/SoundManager.h"
#include "gadgets/GameLink.h"
#include "scripting/Check.h"

void EXScaleLevel::ChangeUnitState(EXScaleUnitState us) {
    if (us == curUnitState) return;
    // Stored before the unit is looked up: without a player unit the state still changes, and
    // UpdatePushBoxState below reads the new value.
    curUnitState = us;
    struct Size {
        eng::Vec3 scale;
        float moveSpeed, jumpSpeedRate;
    };
    // Normal is the fallback, so a value that is neither Small nor Big also gets scale 1, speed 4
    // and jump rate 1. Both other sizes walk faster than normal (4.5 and 5.5), but only Big jumps
    // with a higher rate.
    const Size size = us == EXScaleUnitState::Small ? Size{smallScale, 4.5f, 0.75f}
                      : us == EXScaleUnitState::Big ? Size{bigScale, 5.5f, 1.25f}
                                                    : Size{{1, 1, 1}, 4, 1};
    if (UnitMovement* unit = gadgets::PlayerUnit()) {
        // These are absolute values, not factors on the present ones, so going small, normal, big
        // ends at exactly 1.8 and 5.5 with nothing left over from earlier sizes.
        unit->transform()->SetLocalScale(size.scale);
        unit->m_MoveSpeed = size.moveSpeed;
        unit->jumpSpeedRate = size.jumpSpeedRate;
    } else {
        scripting::Fault(this, "ChangeUnitState", "there is no player unit", "only the state changes");
    }
    gadgets::PlaySound(SoundType::Scale);
    UpdatePushBoxState();
}

void EXScaleLevel::UpdatePushBoxState() {
    // Small makes both lists kinematic, normal frees middleBox only, big frees both. A kinematic
    // body does not give way to contact forces, which is what makes a box immovable.
    const bool small = curUnitState == EXScaleUnitState::Small;
    const bool big = curUnitState == EXScaleUnitState::Big;
    for (auto& r : middleBox)
        if (eng::Rigidbody2D* b = r.get()) b->SetIsKinematic(small);
    for (auto& r : bigBox)
        if (eng::Rigidbody2D* b = r.get()) b->SetIsKinematic(!big);
}

void EXScaleLevel::Validate(eng::LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Slots("middleBox", middleBox);
    ck.Slots("bigBox", bigBox);
}

void EXScalePotion::DoAction() {
    eng::Log::Info("do action");
    EXScaleLevel* level = scripting::Need(this, esl, "esl", "DoAction");
    if (!level) return;
    struct Step {
        EXScaleUnitState from, to;
    };
    // Indexed by the number of the potion type, so the rows must keep the order of
    // ExScalePotionType: S2N is 1 and picks the row from Small to Normal.
    static constexpr Step steps[] = {{EXScaleUnitState::Normal, EXScaleUnitState::Small},
                                     {EXScaleUnitState::Small, EXScaleUnitState::Normal},
                                     {EXScaleUnitState::Normal, EXScaleUnitState::Big},
                                     {EXScaleUnitState::Big, EXScaleUnitState::Normal}};
    const int i = int(pitionType);
    // Guards the table lookup: a number outside 0 to 3 does nothing.
    if (i < 0 || i >= int(std::size(steps))) return;
    // No potion joins small and big directly. N2B on a small unit fails this test; the unit has to
    // take S2N first and N2B after it.
    if (level->curUnitState == steps[i].from) level->ChangeUnitState(steps[i].to);
}

void EXScaleSpring::SpringTrigger() {
    EXScaleLevel* level = scripting::Need(this, exScaleLevel, "exScaleLevel", "SpringTrigger");
    if (!level || level->curUnitState != EXScaleUnitState::Big) return;
    gadgets::PlaySound(SoundType::SpringBroken);
    // Switches off the whole object, not just this component.
    gameObject()->SetActive(false);
}

void EXScale15::UpdateCollider() {
    EXScaleLevel* level = scripting::Need(this, scaleLevel, "scaleLevel", "UpdateCollider");
    if (!level) return;
    const EXScaleUnitState us = level->curUnitState;
    // Each cup is paired with its size explicitly because the cups run small, normal, big while
    // the enum numbers run Small 0, Big 1, Normal 2; the cup's position cannot serve as the state.
    const std::pair<eng::BoxCollider2D*, EXScaleUnitState> cups[] = {{cup1Collider.get(), EXScaleUnitState::Small},
                                                                     {cup2Collider.get(), EXScaleUnitState::Normal},
                                                                     {cup3Collider.get(), EXScaleUnitState::Big}};
    // At Normal this enables cup2 and disables cup1 and cup3. An unset cup is skipped and the
    // others are still updated.
    for (auto [c, size] : cups)
        if (c) c->SetEnabled(us == size);
}

// Shared by the three Hide methods; op only names the caller for the report about an unset cup.
// The cup has to be deactivated before JudgeResult runs, since that reads the active flags.
void EXScale15::Drink(const eng::Ref<eng::BoxCollider2D>& cup, const char* op) {
    if (eng::BoxCollider2D* c = scripting::Need(this, cup, "cup collider", op)) c->gameObject()->SetActive(false);
    gadgets::PlaySound(SoundType::Drink);
    JudgeResult();
}

// Keeps no count of drinks: it looks at the cups' own active flags each time, so the order of
// drinking does not matter. Calling it again once all are gone plays Ding again.
void EXScale15::JudgeResult() {
    for (const auto* cup : {&cup1Collider, &cup2Collider, &cup3Collider}) {
        const eng::BoxCollider2D* c = cup->get();
        // An unset cup counts as not yet drunk and holds the key back, which is why Validate
        // requires all three.
        if (!c || c->gameObject()->activeSelf()) return;
    }
    if (eng::GameObject* k = scripting::Need(this, keyObject, "keyObject", "JudgeResult")) k->SetActive(true);
    gadgets::PlaySound(SoundType::Ding);
}

void EXScalePotion::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("esl", esl); }
void EXScaleSpring::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("exScaleLevel", exScaleLevel); }

void EXScale15::Validate(eng::LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Required("cup1Collider", cup1Collider);
    ck.Required("cup2Collider", cup2Collider);
    ck.Required("cup3Collider", cup3Collider);
    ck.Required("scaleLevel", scaleLevel);
    ck.Required("keyObject", keyObject);
}

TARVO_REGISTER(RegisterScaleLevel) {
    // The numbers must match the enum's declaration, where Normal comes last rather than between
    // the other two.
    eng::RegisterEnum<EXScaleUnitState>("EXScaleUnitState", {{"Small", 0}, {"Big", 1}, {"Normal", 2}});
    eng::TypeBuilder<EXScaleLevel>("EXScaleLevel")
        .Doc("The unit's size in a scale level; ChangeUnitState sets scale, speed and jump, and which boxes move.")
        .Field("curUnitState", &EXScaleLevel::curUnitState)
        .Field("middleBox", &EXScaleLevel::middleBox)
        .Field("bigBox", &EXScaleLevel::bigBox)
        .Method<&EXScaleLevel::ChangeUnitState>("ChangeUnitState")
        .Method<&EXScaleLevel::UpdatePushBoxState>("UpdatePushBoxState");
    // The same numbers select the row in DoAction's table, so a new potion type needs an entry
    // here, in the enum and in that table.
    eng::RegisterEnum<ExScalePotionType>("ExScalePotionType", {{"N2S", 0}, {"S2N", 1}, {"N2B", 2}, {"B2N", 3}});
    eng::TypeBuilder<EXScalePotion>("EXScalePotion")
        .Doc("A size potion: DoAction changes the unit's size only from the potion's source size.")
        .Field("pitionType", &EXScalePotion::pitionType)
        .Field("esl", &EXScalePotion::esl)
        .Method<&EXScalePotion::DoAction>("DoAction");
    eng::TypeBuilder<EXScaleSpring>("EXScaleSpring")
        .Doc("A spring that breaks under a big unit: SpringTrigger plays SpringBroken and deactivates it.")
        .Field("exScaleLevel", &EXScaleSpring::exScaleLevel)
        .Method<&EXScaleSpring::SpringTrigger>("SpringTrigger");
    eng::TypeBuilder<EXScale15>("EXScale15")
        .Doc("Three cups, one per size: only the current size's cup can be touched; all three drunk show keyObject.")
        .Field("cup1Collider", &EXScale15::cup1Collider)
        .Field("cup2Collider", &EXScale15::cup2Collider)
        .Field("cup3Collider", &EXScale15::cup3Collider)
        .Field("scaleLevel", &EXScale15::scaleLevel)
        .Field("keyObject", &EXScale15::keyObject)
        .Method<&EXScale15::UpdateCollider>("UpdateCollider")
        .Method<&EXScale15::HideSmall>("HideSmall")
        .Method<&EXScale15::HideNormal>("HideNormal")
        .Method<&EXScale15::HideBig>("HideBig")
        .Method<&EXScale15::JudgeResult>("JudgeResult");
}
