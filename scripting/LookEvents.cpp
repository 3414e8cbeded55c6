#include "scripting/LookEvents.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "scripting/Check.h"

using namespace eng;

void EventChangeName::ChangeName() { gameObject()->SetName(targetName); }

void EventSetCollider::SetCollider(bool enable) {
    Collider2D* c = mCollider.get();
    if (!c) {
        Log::Error("mCollider is null");
        return;
    }
    c->SetEnabled(enable);
}

void EventSetCollider::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("mCollider", mCollider); }

TARVO_REGISTER(RegisterLookEvents) {
    TypeBuilder<EventChangeName>("EventChangeName")
        .Field("targetName", &EventChangeName::targetName)
        .Method<&EventChangeName::ChangeName>("ChangeName");
    TypeBuilder<EventSetCollider>("EventSetCollider")
        .Field("mCollider", &EventSetCollider::mCollider)
        .Method<&EventSetCollider::SetCollider>("SetCollider");
}
