#include "scripting/GameAccess.h"

#include "engine/core/World.h"

namespace scripting {

eng::GameObject* CurUnitObject() {
    if (!eng::World::Exists()) return nullptr;
    return eng::W().Find("Unit");  // the unit object is named "Unit"
}

}  // namespace scripting
