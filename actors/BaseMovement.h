/*
 * Holds the tuning values and run-time state of a walking and jumping unit. Callers set an aim
 * speed and request jumps; the physics step applies the speed and refreshes the grounded flag and
 * jump count that the next request reads. A derived class that overrides Update must call the base
 * version, or m_Moving is no longer invoked.
 */
#pragma once
// Physics-driven controller of a side-view unit: aim speed, ground check, jump counting and the
// rising/falling gravity switch.
#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"
#include "foundation/Events.h"

class BaseMovement : public eng::Component {
public:
    // Half the length of a ground ray, before any scaling.
    static constexpr float GROUND_CHECK_GAP = 0.55f;

    eng::Ref<eng::GameObject> bodyRoot;
    bool canControl = true;
    eng::Ref<eng::GameObject> groundCheckLeft, groundCheckRight;
    // Lets trigger colliders count as ground too.
    bool jumpOnTrigger = false;
    eng::Ref<eng::CircleCollider2D> circleCollider;
    eng::Ref<eng::BoxCollider2D> m_C2d;
    float m_MoveSpeed = 8;
    float m_JumpSpeed = 18;
    float jumpSpeedRate = 1;
    int m_JumpCount = 1;
    // Gravity scale while rising; the next field is for falling. The larger falling default brings
    // the unit down faster than it went up.
    float m_GravityScaleU = 6;
    float m_GravityScaleD = 12;
    float m_GroundCheckWidth = 0.35f;
    VoidEvent m_OnJump;
    BoolEvent m_Moving;
    VoidEvent m_OnSuccess;
    VoidEvent m_OnFailed;
    VoidEvent m_OnReset;
    eng::Ref<eng::Rigidbody2D> m_Rig;
    // Shared by the ground rays and overwritten by each cast.
    eng::RaycastHit2D GroundCheckHits[2];
    // Signed target speed; it stays in force until changed.
    float m_AimSpeed = 0;
    bool m_IsGrounded = true;
    int m_CurrentJumpCount = 0;
    // Far in the past, so the wait after a jump has already run out at the start.
    double m_LastJumpTime = -3.4028235e38;

    bool CanControl() const { return canControl; }
    void SetCanControl(bool c) { canControl = c; }
    eng::Rigidbody2D* Rig();
    eng::BoxCollider2D* C2D();
    bool IsGrounded() const { return m_IsGrounded; }
    float AimSpeed() const { return m_AimSpeed; }
    // Bypasses Move: no clamping, no control check and no change of facing.
    void SetAimSpeed(float s) { m_AimSpeed = s; }
    float MoveSpeed() const { return m_MoveSpeed; }
    void SetMoveSpeed(float s) { m_MoveSpeed = s; }
    float SpeedY();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Move(float speedR);
    void Jump();
    void Jump(float jumpSpeed);
    void ForceJump(float jumpSpeed);
    void SwitchGravityScale(bool isU);
    bool GroundCheck(eng::Vec2 from);
    void Success();
    void Failed();

protected:
    // The gate of Move (non-zero), Jump and ForceJump: game state Game and control allowed.
    bool Gate() const;
    bool DoJump(float speed, float gravityScale, bool groundRule, bool logGround);
    // One downward ground ray of `length` from `from`.
    bool CastGround(eng::Vec2 from, float length);
};
