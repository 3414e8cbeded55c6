#pragma once
// Events on level objects: colliders, tints, names and sounds.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Renames its own object (contact triggers and monsters compare names).
class EventChangeName : public eng::Component {
public:
    std::string targetName = "targetName";
    void ChangeName();
};
