// Movers that work every frame or physics step by themselves.
#include "scripting/MoveEvents.h"

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "game/GameCtrl.h"
#include "scripting/Check.h"
#include "scripting/GameAccess.h"

using namespace eng;

// The unit replaces any targetObject set in the level; if there is no unit yet, the assigned
// object stays. The lookup happens once, so a later change of the current unit is not followed.
void EventMoveToTarget::Start() {
    if (isCurUnit)
        if (GameObject* unit = scripting::CurUnitObject()) targetObject = unit;
}

void EventMoveToTarget::LateUpdate() {
    if (!moveTo) return;
    GameCtrl* gc = GameCtrl::Instance();
    // Outside play the chase only pauses: moveTo stays set, so it goes on when the state returns
    // to Game.
    if (!gc || gc->gameState != EGameState::Game) return;
    GameObject* target = targetObject.get();
    if (!target) return;  // reported at load; a chased object that went away ends the chase quietly
    Vec3 own = transform()->position();
    Vec3 diff = target->transform()->position() - own;
    float dist = diff.Magnitude();
    // Stops a quarter unit short so that the object does not jitter around its target. The
    // distance includes z, so a difference in depth counts too.
    if (dist <= 0.25f) return;
    Vec3 dir = dist > 1e-5f ? diff / dist : Vec3{};
    // The speed is constant whatever the distance: moveSpeed 3 and a 0.02 s frame give a step of
    // 0.06.
    transform()->SetPosition(own + dir * (moveSpeed * W().deltaTime()));
}

void EventMoveToTarget::Validate(LoadContext& ctx) const {
    // With isCurUnit set, the target may be empty at load because Start fills it in.
    if (!isCurUnit) scripting::Checker(ctx).Required("targetObject", targetObject);
}

void EventFollowObject::FixedUpdate() {
    GameObject* t = targetTsf.get();
    if (!t) {
        if (!reported_) scripting::Need(this, targetTsf, "targetTsf", "following");  // one line, not one per step
        reported_ = true;
        return;
    }
    // Copies the whole position, z included, with no offset or smoothing, so the object sits
    // exactly on its target after each physics step.
    transform()->SetPosition(t->transform()->position());
}

void EventFollowObject::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("targetTsf", targetTsf); }

void EventUpDown::Update() {
    if (!move) return;
    GameObject* sinking = thisTsf.get();
    GameObject* rising = otherTsf.get();
    if (!sinking || !rising) {
        if (!reported_) {  // one line, not one per frame
            scripting::Need(this, thisTsf, "thisTsf", "moving");
            scripting::Need(this, otherTsf, "otherTsf", "moving");
        }
        reported_ = true;
        return;
    }
    // Only the sinking object's height ends the motion; the rising one has no limit of its own.
    // The test comes before the step, so the last step can go slightly below: 0.01 above the
    // bottom with a step of 0.02 ends 0.01 under it.
    if (sinking->transform()->position().y <= bottomPosY) return;
    const Vec3 step{0, speed * W().deltaTime(), 0};
    // Both objects move by the same step, so the sum of their heights stays constant, like two
    // pans of a scale.
    sinking->transform()->SetPosition(sinking->transform()->position() - step);
    rising->transform()->SetPosition(rising->transform()->position() + step);
}

void EventUpDown::Validate(LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Required("otherTsf", otherTsf);
    ck.Required("thisTsf", thisTsf);
}

TARVO_REGISTER(RegisterFrameMovers) {
    TypeBuilder<EventMoveToTarget>("EventMoveToTarget")
        .Field("isCurUnit", &EventMoveToTarget::isCurUnit)
        .Field("targetObject", &EventMoveToTarget::targetObject)
        .Field("moveSpeed", &EventMoveToTarget::moveSpeed)
        .Field("moveTo", &EventMoveToTarget::moveTo)
        .Method<&EventMoveToTarget::Move>("Move")
        .Method<&EventMoveToTarget::StopMove>("StopMove");
    TypeBuilder<EventFollowObject>("EventFollowObject").Field("targetTsf", &EventFollowObject::targetTsf);
    TypeBuilder<EventUpDown>("EventUpDown")
        .Field("speed", &EventUpDown::speed)
        .Field("otherTsf", &EventUpDown::otherTsf)
        .Field("thisTsf", &EventUpDown::thisTsf)
        .Field("bottomPosY", &EventUpDown::bottomPosY)
        .Field("move", &EventUpDown::move)
        .Method<&EventUpDown::Move>("Move");
}
