#pragma once
// Drives the unit's animation state machine from its controller; spawns the death particle.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Animator;
}
class UnitMovement;

class UnitAnimation : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_DiedParticleTemplate;
    std::string m_MovingKey = "Moving";
    std::string m_JumpingKey = "Jumping";
    std::string m_SpeedYKey = "SpeedY";
    std::string m_AttackingKey = "AttackID";
    eng::Ref<eng::Animator> m_Ani;
    eng::Ref<UnitMovement> m_Movement;

    void Update() override;
    void Kill();
    eng::Animator* Ani();
    UnitMovement* Movement();
};

// Keeps the unit's own sound object in step with the sound switch, about every `rate` seconds.
class UnitAudioCtrl : public eng::Component {
public:
    eng::Ref<eng::GameObject> unitAudioObj;
    float rate = 2;
    float durTime = 0;
    void LateUpdate() override;
};
