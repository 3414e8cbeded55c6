#include "scripting/GameAccess.h"

#include "actors/ControlButtons.h"
#include "actors/UnitMovement.h"
#include "engine/render/Camera.h"
#include "engine/core/World.h"

namespace scripting {

namespace {
// A disabled controller (EventSetUnitControl) still belongs to the current unit.
bool IsPlayerUnit(const UnitMovement* u) {
    return u && !u->isNpc && u->gameObject()->name() == "Unit" && u->gameObject()->activeInHierarchy();
}
}  // namespace

UnitMovement* CurUnit() {
    static eng::Ref<UnitMovement> cached;
    if (UnitMovement* u = cached.get(); IsPlayerUnit(u)) return u;
    cached.Reset();
    if (!eng::World::Exists()) return nullptr;
    for (eng::ObjectId id : eng::W().componentIds())
        if (auto* u = dynamic_cast<UnitMovement*>(static_cast<eng::Component*>(eng::ResolveObject(id))); IsPlayerUnit(u)) {
            cached = u;
            return u;
        }
    return nullptr;
}

namespace {
// First component of type T, active or not, whose control name is `name`.
template <class T>
T* Control(const char* name) {
    if (!eng::World::Exists()) return nullptr;
    for (eng::ObjectId id : eng::W().componentIds())
        if (auto* b = dynamic_cast<T*>(static_cast<eng::Component*>(eng::ResolveObject(id))); b && b->controlName == name && b->gameObject()->inWorld())
            return b;
    return nullptr;
}
}  // namespace

ButtonPress* LeftButton() { return Control<ButtonPress>("left"); }
ButtonPress* RightButton() { return Control<ButtonPress>("right"); }
ButtonDown* JumpButton() { return Control<ButtonDown>("jump"); }

eng::Camera* GameCamera() { return eng::Camera::main(); }

eng::GameObject* CurUnitObject() {
    UnitMovement* u = CurUnit();
    return u ? u->gameObject() : nullptr;
}

}  // namespace scripting
