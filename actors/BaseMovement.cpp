/*
 * Drives a side-view unit through its Rigidbody2D. Move stores a target horizontal speed, and
 * FixedUpdate writes it to the body, casts the ground rays and resets the jump count after a
 * landing. The public jump methods share DoJump, which sets the upward speed and a gravity scale;
 * FixedUpdate later swaps rising gravity for falling gravity. Jumps therefore judge the ground by
 * the result of the latest physics step, not by a fresh ray.
 */
#include "actors/BaseMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "foundation/SoundManager.h"
#include "game/GameCtrl.h"

using eng::Vec2;
using eng::Vec3;

// Looks the body up on first use and caches it. A failed lookup is repeated on the next call, so a
// body added later is still found; callers must handle null.
eng::Rigidbody2D* BaseMovement::Rig() {
    if (!m_Rig) m_Rig = gameObject()->GetComponent<eng::Rigidbody2D>();
    return m_Rig.get();
}

eng::BoxCollider2D* BaseMovement::C2D() {
    if (!m_C2d) m_C2d = gameObject()->GetComponent<eng::BoxCollider2D>();
    return m_C2d.get();
}

float BaseMovement::SpeedY() {
    eng::Rigidbody2D* r = Rig();
    return r ? r->velocity().y : 0.0f;
}

// A missing GameCtrl closes the gate as well.
bool BaseMovement::Gate() const {
    GameCtrl* gc = GameCtrl::Instance();
    return gc && gc->gameState == EGameState::Game && canControl;
}

// Moves the two ground markers to the lower corners of the box. With the unit at (0, 0), box size
// (1, 2) and offset y 0.5, they land at (-0.5, -0.5) and (0.5, -0.5). If a marker or the box is
// missing, nothing is moved.
void BaseMovement::Start() {
    if (!groundCheckLeft || !groundCheckRight) return;
    eng::BoxCollider2D* box = C2D();
    if (!box) return;
    Vec3 p = transform()->position();
    Vec2 s = box->size(), o = box->offset();
    groundCheckLeft->transform()->SetPosition({p.x - s.x / 2, p.y - s.y / 2 + o.y, 0});
    groundCheckRight->transform()->SetPosition({p.x + s.x / 2, p.y - s.y / 2 + o.y, 0});
}

void BaseMovement::Move(float speedR) {
    // A zero speed skips the game-state test, so a unit can still be stopped outside play. The
    // canControl test below applies to both cases.
    if (speedR != 0) {
        GameCtrl* gc = GameCtrl::Instance();
        if (!gc || gc->gameState != EGameState::Game) return;
    }
    if (!canControl) return;
    // speedR is a fraction of m_MoveSpeed: at speed 8, an input of -0.5 gives -4, and an input of
    // 3 is clamped to 1 and gives 8.
    m_AimSpeed = std::clamp(speedR, -1.0f, 1.0f) * m_MoveSpeed;
    // Facing is done by mirroring bodyRoot in x. Zero is left out so that a stopped unit keeps
    // looking the way it last went.
    if (speedR != 0 && bodyRoot) bodyRoot->transform()->SetLocalScale(speedR > 0 ? Vec3{1, 1, 1} : Vec3{-1, 1, 1});
}

void BaseMovement::Update() {
    eng::Rigidbody2D* r = Rig();
    float vy = r ? r->velocity().y : 0.0f;
    // Invoked on each update with the current value, not just on a change, so listeners must
    // accept repeats.
    m_Moving.Invoke(std::fabs(vy) < 0.1f && std::fabs(m_AimSpeed) > 0.1f);
}

void BaseMovement::FixedUpdate() {
    eng::Rigidbody2D* r = Rig();
    if (!r) return;
    Vec2 v = r->velocity();
    // Vertical speed is carried over, so steering does not disturb a jump or a fall.
    Vec2 want{m_AimSpeed, v.y};
    // Skips the write when the speeds differ by less than about 0.00001.
    if ((want - v).SqrMagnitude() >= 1e-10f) r->SetVelocity(want);

    bool grounded;
    // One foot on the ground is enough, so a unit standing half over an edge can still jump.
    if (groundCheckLeft && groundCheckRight) {
        grounded = GroundCheck(groundCheckLeft->transform()->position().xy()) ||
                   GroundCheck(groundCheckRight->transform()->position().xy());
    } else {
        // The rays grow and shrink with the unit: a big unit's feet lie further below its centre.
        // At scale 1 the factors are exactly 1.
        const eng::Transform* t = transform();
        Vec3 p = t->position(), s = t->lossyScale();
        const float sx = std::fabs(s.x), sy = std::fabs(s.y);
        // Each ray starts `gap` above the centre and ends `gap` below it. At scale 1 with the
        // default width, that is from +0.55 to -0.55, at 0.175 to either side.
        const float gap = GROUND_CHECK_GAP * sy, half = m_GroundCheckWidth / 2 * sx;
        grounded = CastGround({p.x - half, p.y + gap}, gap * 2) || CastGround({p.x + half, p.y + gap}, gap * 2);
    }
    m_IsGrounded = grounded;
    // Just after take-off the rays can still reach the ground. Without the 0.1 s wait the count
    // would drop back to 0 and allow an extra jump.
    if (grounded && eng::Time::time() > m_LastJumpTime + 0.1) m_CurrentJumpCount = 0;
    // Compares with the exact rising value, so a jump started with another gravity scale, such as
    // the 4 used by Jump(float), is not swapped here unless m_GravityScaleU has that value too.
    if (r->gravityScale() == m_GravityScaleU && r->velocity().y <= 0) SwitchGravityScale(false);
}

bool BaseMovement::GroundCheck(Vec2 from) { return CastGround(from, GROUND_CHECK_GAP * 2); }

bool BaseMovement::CastGround(Vec2 from, float length) {
    for (auto& h : GroundCheckHits) h = {};
    int n = eng::Physics2D::RaycastNonAlloc(from, {0, -1}, GroundCheckHits, 2, length);
    const eng::Transform* own = transform();
    // A ray may start inside the unit and hit the unit's own collider, which must not count as
    // ground.
    auto other = [&](const eng::RaycastHit2D& h) { return h.transform != own; };
    auto solid = [&](const eng::RaycastHit2D& h) { return h.collider && !h.collider->isTrigger(); };
    if (n <= 0) return false;
    if (n == 1) return other(GroundCheckHits[0]) && (jumpOnTrigger || solid(GroundCheckHits[0]));
    // The buffer takes two hits at most. This shortcut skips the own-transform test, so it relies
    // on the unit filling no more than one of them.
    if (jumpOnTrigger) return true;
    for (int i = 0; i < 2; ++i)
        if (other(GroundCheckHits[i]) && solid(GroundCheckHits[i])) return true;
    return false;
}

// Shared path of the three jumps; returns whether the jump was counted. The ground rule blocks
// just the first jump in the air, so with m_JumpCount 2 a unit that jumped from the ground may
// jump once more in flight, and a third try fails. ForceJump drops the ground rule but still obeys
// the gate and the count.
bool BaseMovement::DoJump(float speed, float gravityScale, bool groundRule, bool logGround) {
    if (!Gate()) return false;
    if (groundRule && !m_IsGrounded && m_CurrentJumpCount == 0) {
        if (logGround) eng::Log::Info("没在地面上");
        return false;
    }
    if (m_CurrentJumpCount >= m_JumpCount) return false;
    ++m_CurrentJumpCount;
    m_OnJump.Invoke();
    eng::Rigidbody2D* r = Rig();
    if (!r) return true;
    r->SetGravityScale(gravityScale);
    // Replaces the vertical speed instead of adding to it, so a jump made while falling rises as
    // fast as one from the ground.
    r->SetVelocity({r->velocity().x, speed});
    m_LastJumpTime = eng::Time::time();
    return true;
}

void BaseMovement::Jump() { DoJump(m_JumpSpeed * jumpSpeedRate, m_GravityScaleU, true, false); }
void BaseMovement::Jump(float jumpSpeed) { DoJump(jumpSpeed, 4, true, true); }
void BaseMovement::ForceJump(float jumpSpeed) { DoJump(jumpSpeed, 4, false, false); }

void BaseMovement::SwitchGravityScale(bool isU) {
    if (eng::Rigidbody2D* r = Rig()) r->SetGravityScale(isU ? m_GravityScaleU : m_GravityScaleD);
}

void BaseMovement::Success() {
    m_OnSuccess.Invoke();
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayAudio("WinApplause", false, 1);
}

// The sound is requested before the event goes out, the reverse of Success.
void BaseMovement::Failed() {
    int n = eng::Services::Get().random().Range(0, 5);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayAudio("Failed" + std::to_string(n), false, 1);
    m_OnFailed.Invoke();
}

// The casts pick one Jump overload each, since a bare &BaseMovement::Jump would be ambiguous.
TARVO_REGISTER(RegisterBaseMovement) {
    eng::TypeBuilder<BaseMovement>("BaseMovement")
        .Doc("Physics-driven side-view controller: aim speed, ground rays, jump count, rising/falling gravity.")
        .Field("bodyRoot", &BaseMovement::bodyRoot)
        .Field("canControl", &BaseMovement::canControl)
        .Field("groundCheckLeft", &BaseMovement::groundCheckLeft)
        .Field("groundCheckRight", &BaseMovement::groundCheckRight)
        .Field("jumpOnTrigger", &BaseMovement::jumpOnTrigger)
        .Field("circleCollider", &BaseMovement::circleCollider)
        .Field("m_MoveSpeed", &BaseMovement::m_MoveSpeed)
        .Field("m_JumpSpeed", &BaseMovement::m_JumpSpeed)
        .Field("jumpSpeedRate", &BaseMovement::jumpSpeedRate)
        .Field("m_JumpCount", &BaseMovement::m_JumpCount)
        .Field("m_GravityScaleU", &BaseMovement::m_GravityScaleU)
        .Field("m_GravityScaleD", &BaseMovement::m_GravityScaleD)
        .Field("m_GroundCheckWidth", &BaseMovement::m_GroundCheckWidth)
        .Field("m_OnJump", &BaseMovement::m_OnJump)
        .Field("m_Moving", &BaseMovement::m_Moving)
        .Field("m_OnSuccess", &BaseMovement::m_OnSuccess)
        .Field("m_OnFailed", &BaseMovement::m_OnFailed)
        .Field("m_OnReset", &BaseMovement::m_OnReset)
        .Method<&BaseMovement::Move>("Move")
        .Method<static_cast<void (BaseMovement::*)()>(&BaseMovement::Jump)>("Jump")
        .Method<static_cast<void (BaseMovement::*)(float)>(&BaseMovement::Jump)>("Jump")
        .Method<&BaseMovement::ForceJump>("ForceJump")
        .Method<&BaseMovement::SwitchGravityScale>("SwitchGravityScale")
        .Method<&BaseMovement::SetCanControl>("SetCanControl")
        .Method<&BaseMovement::Success>("Success")
        .Method<&BaseMovement::Failed>("Failed");
}
