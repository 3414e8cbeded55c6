#pragma once
// A creature that lives in a rectangular zone: it wanders, jumps now and then, and walks up to its
// target while that is inside the zone.
#include <string>

#include "actors/BaseMovement.h"

namespace eng {
class Animator;
}

class NPCMovement : public BaseMovement {
public:
    eng::Vec2 m_JumpTimeGap{6, 20};
    eng::Vec2 m_TurnTimeGap{6, 20};
    eng::Vec2 m_IdleSpeedXRange{-1, 1};
    float m_AimTargetDistance = 0.5f;
    eng::Ref<eng::BoxCollider2D> m_MovementZone;
    // What it chases; when not set, the player's unit.
    eng::Ref<eng::GameObject> m_Target;
    bool m_Idling = true;
    eng::Bounds m_Zone;
    double m_NextJumpTime = 3.4028235e38;
    double m_NextTurnTime = 3.4028235e38;
    float m_IdleSpeedX = 0;
    float m_AimTargetMuti = 1;
    eng::Vec3 InitPos;
    bool stopMove = false;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void StopMove();
    void BackToInitPos();
    void Validate(eng::LoadContext& ctx) const override;

private:
    eng::GameObject* Target();
    bool InZone(eng::Vec3 p) const;
};

// Sets the creature's walking parameter every frame.
class NPCAnimation : public eng::Component {
public:
    std::string m_MovingKey = "Moving";
    eng::Ref<eng::Animator> m_Ani;
    eng::Ref<NPCMovement> m_Movement;
    void Update() override;
};
