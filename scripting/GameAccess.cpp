/*
 * Resolves game objects for scripting afresh on each call and keeps no pointer between calls, so
 * callers should ask again for each operation. The unit, the follower and the level all come
 * through Game(), and a missing controller turns each of them into nullptr. The panel buttons are
 * instead found by scanning the world's components.
 */
#include "scripting/GameAccess.h"

#include "actors/ControlButtons.h"
#include "actors/FollowCamera.h"
#include "actors/UnitMovement.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"

namespace scripting {

namespace {
// The game controller when the scene has one; scripting never creates it.
GameCtrl* Game() {
    if (!eng::World::Exists()) return nullptr;
    // HasInstance() is asked first so that Instance() runs only when there is one; otherwise the
    // scene is searched.
    if (GameCtrl::HasInstance()) return GameCtrl::Instance();
    return eng::W().FindObjectOfType<GameCtrl>();
}

// First component of type T, active or not, whose control name is `name`.
template <class T>
T* Control(const char* name) {
    if (!eng::World::Exists()) return nullptr;
    // The cast gives null for an id that resolves to null or to another type, so controlName is
    // read only on a real T.
    for (eng::ObjectId id : eng::W().componentIds())
        if (auto* b = dynamic_cast<T*>(static_cast<eng::Component*>(eng::ResolveObject(id))); b && b->controlName == name)
            return b;
    return nullptr;
}
}  // namespace

UnitMovement* CurUnit() {
    GameCtrl* gc = Game();
    return gc ? gc->curUnit.get() : nullptr;
}

eng::GameObject* CurUnitObject() {
    UnitMovement* u = CurUnit();
    return u ? u->gameObject() : nullptr;
}

FollowCamera* CameraFollower() {
    GameCtrl* gc = Game();
    return gc ? gc->followCamera.get() : nullptr;
}

GameLevel* CurLevel() {
    GameCtrl* gc = Game();
    return gc ? gc->curGameLevel.get() : nullptr;
}

ButtonPress* LeftButton() { return Control<ButtonPress>("left"); }
ButtonPress* RightButton() { return Control<ButtonPress>("right"); }
ButtonDown* JumpButton() { return Control<ButtonDown>("jump"); }

eng::Camera* GameCamera() { return eng::Camera::main(); }

}  // namespace scripting
