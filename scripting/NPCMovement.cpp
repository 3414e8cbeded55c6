/*
 * Steers a creature that wanders at random inside a box-shaped zone and closes in on a target
 * found there. Awake reads the zone and sets the first jump and turn times; after that Update
 * rolls the random choices, and FixedUpdate turns them, or the target's position, into the input
 * for Move. Both end by calling BaseMovement, and both do nothing once stopMove is set. The
 * animation part only reads the aim speed.
 */
#include "scripting/NPCMovement.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/render/Animation.h"
#include "scripting/Check.h"
#include "scripting/GameAccess.h"

using namespace eng;

namespace {
float Between(Vec2 range) { return Services::Get().random().Range(range.x, range.y); }
}  // namespace

void NPCMovement::Awake() {
    // The bounds are copied, so moving the collider later does not move the zone.
    if (BoxCollider2D* zone = m_MovementZone.get()) {
        zone->SetEnabled(true);  // just long enough to read its bounds
        m_Zone = zone->bounds();
        zone->SetEnabled(false);
    } else {
        scripting::Fault(this, "wake-up", "m_MovementZone is not set", "no zone: it keeps still");
        stopMove = true;
    }
    InitPos = transform()->position();
    const double now = W().time();
    // Both times start one random gap ahead: with the default 6 to 20, waking at time 10 puts the
    // first jump between 16 and 30.
    m_NextJumpTime = now + Between(m_JumpTimeGap);
    m_NextTurnTime = now + Between(m_TurnTimeGap);
}

GameObject* NPCMovement::Target() {
    if (GameObject* t = m_Target.get()) return t;
    return scripting::CurUnitObject();
}

// The zone's own z stands in for the point's, so depth cannot fail the test.
bool NPCMovement::InZone(Vec3 p) const { return m_Zone.Contains({p.x, p.y, m_Zone.center.z}); }

void NPCMovement::Update() {
    if (stopMove) return;
    const double now = W().time();
    if (now > m_NextJumpTime) {
        m_NextJumpTime = now + Between(m_JumpTimeGap);
        Jump();
    }
    if (now > m_NextTurnTime) {
        m_NextTurnTime = now + Between(m_TurnTimeGap);
        m_IdleSpeedX = Between(m_IdleSpeedXRange);
        m_AimTargetMuti = Services::Get().random().Value() > 0.5f ? 1.0f : -1.0f;
    }
    const Vec3 own = transform()->position();
    // The signed distance to the centre becomes the speed: centre 10 and own 4 give 6. Once the
    // creature is inside, the last such value stays until the next turn.
    if (!InZone(own)) m_IdleSpeedX = m_Zone.center.x - own.x;  // walk back in
    BaseMovement::Update();
}

void NPCMovement::FixedUpdate() {
    if (stopMove) return;
    const Vec3 own = transform()->position();
    GameObject* target = Target();
    float input;
    if (target && InZone(target->transform()->position())) {
        m_Idling = false;
        // Heads for a point beside the target: with the target at 5, distance 0.5 and side 1 the
        // input reaches zero at 5.5, with side -1 at 4.5.
        input = target->transform()->position().x - own.x + m_AimTargetDistance * m_AimTargetMuti;
    } else {
        m_Idling = true;
        input = m_IdleSpeedX;
    }
    Move(input);
    BaseMovement::FixedUpdate();
}

// No method here clears stopMove, so the stop lasts until something else resets the field.
void NPCMovement::StopMove() {
    canControl = false;
    m_AimSpeed = 0;
    m_MoveSpeed = 0;
    stopMove = true;
}

void NPCMovement::BackToInitPos() { transform()->SetPosition(InitPos); }

void NPCMovement::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("m_MovementZone", m_MovementZone); }

void NPCAnimation::Update() {
    if (!m_Ani) m_Ani = gameObject()->GetComponent<Animator>();
    if (!m_Movement) m_Movement = gameObject()->GetComponentInParent<NPCMovement>();
    Animator* ani = m_Ani.get();
    NPCMovement* mv = m_Movement.get();
    if (ani && mv) ani->SetBool(m_MovingKey, std::fabs(mv->AimSpeed()) > 0.01f);
}

TARVO_REGISTER(RegisterNPC) {
    TypeBuilder<NPCMovement>("NPCMovement")
        .Base<BaseMovement>()
        .Field("m_JumpTimeGap", &NPCMovement::m_JumpTimeGap)
        .Field("m_TurnTimeGap", &NPCMovement::m_TurnTimeGap)
        .Field("m_IdleSpeedXRange", &NPCMovement::m_IdleSpeedXRange)
        .Field("m_AimTargetDistance", &NPCMovement::m_AimTargetDistance)
        .Field("m_MovementZone", &NPCMovement::m_MovementZone)
        .Field("m_Target", &NPCMovement::m_Target)
        .Field("m_Idling", &NPCMovement::m_Idling)
        .Field("m_IdleSpeedX", &NPCMovement::m_IdleSpeedX)
        .Field("m_AimTargetMuti", &NPCMovement::m_AimTargetMuti)
        .Field("stopMove", &NPCMovement::stopMove)
        .Method<&NPCMovement::StopMove>("StopMove")
        .Method<&NPCMovement::BackToInitPos>("BackToInitPos");
    TypeBuilder<NPCAnimation>("NPCAnimation").Field("m_MovingKey", &NPCAnimation::m_MovingKey);
}
