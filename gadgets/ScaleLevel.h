#pragma once
// The size of the player's unit in a scale level: small, normal or big, each with its own speed and
// jump, and which boxes it can push.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody2D;
}

enum class EXScaleUnitState { Small = 0, Big = 1, Normal = 2 };

class EXScaleLevel : public eng::Component {
public:
    EXScaleUnitState curUnitState = EXScaleUnitState::Normal;
    // Pushable unless the unit is small.
    std::vector<eng::Ref<eng::Rigidbody2D>> middleBox;
    // Pushable only while the unit is big.
    std::vector<eng::Ref<eng::Rigidbody2D>> bigBox;

    void Start() override { UpdatePushBoxState(); }
    // A new size: the unit's scale, speed and jump follow, the Scale sound plays and the boxes update.
    // The size the unit already has does nothing.
    void ChangeUnitState(EXScaleUnitState us);
    // middleBox bodies are kinematic exactly while the unit is small, bigBox bodies unless it is big.
    void UpdatePushBoxState();
    void Validate(eng::LoadContext& ctx) const override;

private:
    eng::Vec3 smallScale{0.5f, 0.5f, 0.5f};
    eng::Vec3 bigScale{1.8f, 1.8f, 1.8f};
};
