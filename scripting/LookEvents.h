#pragma once
// Events on level objects: colliders, tints, names and sounds.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Collider2D;
}  // namespace eng

// Renames its own object (contact triggers and monsters compare names).
class EventChangeName : public eng::Component {
public:
    std::string targetName = "targetName";
    void ChangeName();
};

// Switches a collider of the level on and off.
class EventSetCollider : public eng::Component {
public:
    eng::Ref<eng::Collider2D> mCollider;
    void SetCollider(bool enable);
    void Validate(eng::LoadContext& ctx) const override;
};
