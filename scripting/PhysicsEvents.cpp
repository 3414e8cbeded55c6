// Events that act on 2D rigid bodies.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "scripting/Check.h"
#include "scripting/FlowEvents.h"
#include "scripting/MoveEvents.h"

using namespace eng;

// The body comes from the own object, not from a registered field, so mBody is empty until Start
// has run and AddForce has nothing to push before that.
void EventAddForce::Start() { mBody = gameObject()->GetComponent<Rigidbody2D>(); }

void EventAddForce::AddForce() {
    if (Rigidbody2D* b = scripting::Need(this, mBody, "mBody (the own rigid body)", "AddForce")) b->AddForce(force, ForceMode2D::Force);
}

// Looks for the component itself, since mBody is only filled in Start.
void EventAddForce::Validate(LoadContext& ctx) const {
    if (!gameObject()->GetComponent<Rigidbody2D>()) scripting::Checker(ctx).Problem("mBody", "the object has no 2D rigid body");
}

void EventSetRigidbody::SetIsKinematic(bool isKinematic) {
    Rigidbody2D* b = m_body.get();
    if (!b) {
        Log::Error("EventSetRigidbody '" + gameObject()->Path() + "': the rigid body m_body is missing");
        return;
    }
    b->SetIsKinematic(isKinematic);
}

void EventSetRigidbody::FreezeRotation(bool freeze) {
    if (Rigidbody2D* b = scripting::Need(this, m_body, "m_body", "FreezeRotation")) b->SetFreezeRotation(freeze);
}

// Takes no argument, so unlike FreezeRotation it cannot be used to release the lock.
void EventSetRigidbody::FreezePosX() {
    if (Rigidbody2D* b = scripting::Need(this, m_body, "m_body", "FreezePosX")) b->SetConstraints(kFreezePositionX);
}

// velocityV2 is read at the call, so a value changed beforehand counts.
void EventSetRigidbody::SetVelocity() {
    if (Rigidbody2D* b = scripting::Need(this, m_body, "m_body", "SetVelocity")) b->SetVelocity(velocityV2);
}

void EventSetRigidbody::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("m_body", m_body); }

void EventFireObject::Fire() {
    GameObject* bullet = scripting::Need(this, bulletObject, "bulletObject", "Fire");
    // Both references are looked up before the test, so a missing bullet does not keep a missing
    // start point from being noticed.
    GameObject* start = scripting::Need(this, startPoint, "startPoint", "Fire");
    if (!bullet || !start) return;
    // bulletObject is only the pattern: each call makes a new copy, and nothing here removes it.
    GameObject* copy = W().Instantiate(bullet);
    // The copy is placed before it is switched on, so a copy of an inactive pattern first appears
    // at the start point.
    copy->transform()->SetPosition(start->transform()->position());
    copy->transform()->SetParent(start->transform(), true);
    copy->SetActive(true);
    // The push comes last, when the copy is placed and active; a copy without a body stays in the
    // level unpushed.
    if (Rigidbody2D* b = copy->GetComponent<Rigidbody2D>()) b->AddForce(addForce, ForceMode2D::Force);
    else scripting::Fault(this, "Fire", "the copy of bulletObject has no 2D rigid body", "fired without a push");
}

void EventFireObject::Validate(LoadContext& ctx) const {
    scripting::Checker ck(ctx);
    ck.Required("bulletObject", bulletObject);
    ck.Required("startPoint", startPoint);
    // Asked only when the reference is set, so an empty one is left to Required and not reported a
    // second time here.
    if (GameObject* b = bulletObject.get(); b && !b->GetComponent<Rigidbody2D>())
        ck.Problem("bulletObject", "has no 2D rigid body");
}

TARVO_REGISTER(RegisterPhysicsEvents) {
    TypeBuilder<EventAddForce>("EventAddForce").Field("force", &EventAddForce::force).Method<&EventAddForce::AddForce>("AddForce");
    TypeBuilder<EventSetRigidbody>("EventSetRigidbody")
        .Field("m_body", &EventSetRigidbody::m_body)
        .Field("velocityV2", &EventSetRigidbody::velocityV2)
        .Method<&EventSetRigidbody::SetIsKinematic>("SetIsKinematic")
        .Method<&EventSetRigidbody::FreezeRotation>("FreezeRotation")
        .Method<&EventSetRigidbody::FreezePosX>("FreezePosX")
        .Method<&EventSetRigidbody::SetVelocity>("SetVelocity");
    TypeBuilder<EventFireObject>("EventFireObject")
        .Field("bulletObject", &EventFireObject::bulletObject)
        .Field("startPoint", &EventFireObject::startPoint)
        .Field("addForce", &EventFireObject::addForce)
        .Method<&EventFireObject::Fire>("Fire");
}
