// Events that place or re-parent the player's unit (or a given object).
#include "actors/FollowCamera.h"
#include "actors/UnitMovement.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "scripting/Check.h"
#include "scripting/GameAccess.h"
#include "scripting/MoveEvents.h"

using namespace eng;

// Moves tsf, or the current unit when tsf is null, to the place in slot index and then advances
// index. With three slots, calls starting from 0 use 0, 1, 2 and then 0 again.
void EventSetPosition::SetPosition(Transform* tsf) {
    if (TSF.empty()) {
        scripting::Fault(this, "SetPosition", "TSF is empty");
        return;
    }
    // Wrapping happens here and not at the increment, so between calls index may equal TSF.size().
    // The test for an empty list above guarantees that slot 0 exists.
    if (index < 0 || size_t(index) >= TSF.size()) index = 0;
    GameObject* place = TSF[size_t(index)].get();
    if (!place) {
        scripting::Fault(this, "SetPosition", "TSF slot " + std::to_string(index) + " is empty");
        return;
    }
    const Vec3 to = place->transform()->position();
    if (tsf) {
        tsf->SetPosition(to);
    } else {
        GameObject* unit = scripting::CurUnitObject();
        if (!unit) {
            scripting::Fault(this, "SetPosition", "there is no player unit");
            return;
        }
        unit->transform()->SetPosition(to);
        // Drops the vertical speed so that a fall does not carry on at the new place, and keeps
        // the horizontal one: (4, -9) becomes (4, 0).
        if (auto* rb = unit->GetComponent<Rigidbody2D>()) rb->SetVelocity({rb->velocity().x, 0});
    }
    // Comes after the move, so the camera goes by the new position.
    if (FollowCamera* cam = scripting::CameraFollower()) cam->ForceToTarget();
    ++index;
}

void EventSetPosition::Validate(LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Slots("TSF", TSF, true);
    // An empty list has no valid index to test against.
    if (!TSF.empty()) ck.Index("index", index, TSF.size(), "TSF");
}

namespace {
// A given transform is used as it is; the unit is looked up only when it is null. A nullptr result
// has already been reported.
Transform* TargetOf(const Component* who, Transform* given, const char* op) {
    if (given) return given;
    if (GameObject* unit = scripting::CurUnitObject()) return unit->transform();
    scripting::Fault(who, op, "there is no player unit");
    return nullptr;
}
}  // namespace

void EventSetParent::SetParent(Transform* tsf) {
    GameObject* parent = scripting::Need(this, parentTsf, "parentTsf", "SetParent");
    // Without a parent the target is not looked up, so a missing unit adds no second fault.
    Transform* t = parent ? TargetOf(this, tsf, "SetParent") : nullptr;
    if (t) t->SetParent(parent->transform(), true);
}

void EventSetParent::SetParentNull(Transform* tsf) {
    if (Transform* t = TargetOf(this, tsf, "SetParentNull")) t->SetParent(nullptr, true);
}

void EventSetParent::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("parentTsf", parentTsf); }

TARVO_REGISTER(RegisterUnitPlaceEvents) {
    using SP = EventSetPosition;
    using PA = EventSetParent;
    // The casts pick one overload each, as the bare method name would be ambiguous. Both forms
    // share one registered name.
    TypeBuilder<SP>("EventSetPosition")
        .Field("TSF", &SP::TSF)
        .Field("index", &SP::index)
        .Method<static_cast<void (SP::*)(Transform*)>(&SP::SetPosition)>("SetPosition")
        .Method<static_cast<void (SP::*)()>(&SP::SetPosition)>("SetPosition");
    TypeBuilder<PA>("EventSetParent")
        .Field("parentTsf", &PA::parentTsf)
        .Method<static_cast<void (PA::*)(Transform*)>(&PA::SetParent)>("SetParent")
        .Method<static_cast<void (PA::*)()>(&PA::SetParent)>("SetParent")
        .Method<static_cast<void (PA::*)(Transform*)>(&PA::SetParentNull)>("SetParentNull")
        .Method<static_cast<void (PA::*)()>(&PA::SetParentNull)>("SetParentNull");
}
