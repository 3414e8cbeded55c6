#pragma once
// The size of the player's unit in a scale level: small, normal or big, each with its own speed and
// jump, and which boxes it can push; the potions that change it, the springs a big unit breaks and the
// three cups, one per size.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class BoxCollider2D;
class Rigidbody2D;
}  // namespace eng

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

// What a potion does: it works only on a unit of its source size.
enum class ExScalePotionType { N2S = 0, S2N = 1, N2B = 2, B2N = 3 };

class EXScalePotion : public eng::Component {
public:
    ExScalePotionType pitionType = ExScalePotionType::N2S;
    eng::Ref<EXScaleLevel> esl;

    // normal to small, small to normal, normal to big or big to normal; any other size: nothing.
    void DoAction();
    void Validate(eng::LoadContext& ctx) const override;
};

// A spring that breaks (SpringBroken, deactivated) under a big unit.
class EXScaleSpring : public eng::Component {
public:
    eng::Ref<EXScaleLevel> exScaleLevel;

    void SpringTrigger();
    void Validate(eng::LoadContext& ctx) const override;
};

// Three cups, one to drink at each size; when all three are empty the key shows.
class EXScale15 : public eng::Component {
public:
    eng::Ref<eng::BoxCollider2D> cup1Collider, cup2Collider, cup3Collider;  // small, normal, big
    eng::Ref<EXScaleLevel> scaleLevel;
    eng::Ref<eng::GameObject> keyObject;

    void Start() override { UpdateCollider(); }
    // Only the cup of the unit's current size can be touched.
    void UpdateCollider();
    void HideSmall() { Drink(cup1Collider, "HideSmall"); }
    void HideNormal() { Drink(cup2Collider, "HideNormal"); }
    void HideBig() { Drink(cup3Collider, "HideBig"); }
    // All three cups gone: the key shows with Ding.
    void JudgeResult();
    void Validate(eng::LoadContext& ctx) const override;

private:
    void Drink(const eng::Ref<eng::BoxCollider2D>& cup, const char* op);
};
