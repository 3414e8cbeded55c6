#include "scripting/LookEvents.h"

#include "engine/reflect/Register.h"

using namespace eng;

void EventChangeName::ChangeName() { gameObject()->SetName(targetName); }

TARVO_REGISTER(RegisterLookEvents) {
    TypeBuilder<EventChangeName>("EventChangeName")
        .Field("targetName", &EventChangeName::targetName)
        .Method<&EventChangeName::ChangeName>("ChangeName");
}
