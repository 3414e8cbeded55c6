#include "gadgets/ScaleLevel.h"

#include "actors/UnitMovement.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "foundation/SoundManager.h"
#include "gadgets/GameLink.h"
#include "scripting/Check.h"

void EXScaleLevel::ChangeUnitState(EXScaleUnitState us) {
    if (us == curUnitState) return;
    curUnitState = us;
    struct Size {
        eng::Vec3 scale;
        float moveSpeed, jumpSpeedRate;
    };
    const Size size = us == EXScaleUnitState::Small ? Size{smallScale, 4.5f, 0.75f}
                      : us == EXScaleUnitState::Big ? Size{bigScale, 5.5f, 1.25f}
                                                    : Size{{1, 1, 1}, 4, 1};
    if (UnitMovement* unit = gadgets::PlayerUnit()) {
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

TARVO_REGISTER(RegisterScaleLevel) {
    eng::RegisterEnum<EXScaleUnitState>("EXScaleUnitState", {{"Small", 0}, {"Big", 1}, {"Normal", 2}});
    eng::TypeBuilder<EXScaleLevel>("EXScaleLevel")
        .Doc("The unit's size in a scale level; ChangeUnitState sets scale, speed and jump, and which boxes move.")
        .Field("curUnitState", &EXScaleLevel::curUnitState)
        .Field("middleBox", &EXScaleLevel::middleBox)
        .Field("bigBox", &EXScaleLevel::bigBox)
        .Method<&EXScaleLevel::ChangeUnitState>("ChangeUnitState")
        .Method<&EXScaleLevel::UpdatePushBoxState>("UpdatePushBoxState");
}
