/*
 * Feeds an animator from the unit's movement state on each update, spawns a particle object on
 * Kill and switches a sound object with the sound setting. Data flows one way: the animation reads
 * the movement and does not change it. The movement component is looked up through the parents, so
 * the animated body can be a child of the unit.
 */
#include "actors/UnitAnimation.h"

#include <cmath>

#include "actors/UnitMovement.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/render/Animation.h"
#include "foundation/SoundManager.h"
#include "game/GameCtrl.h"

eng::Animator* UnitAnimation::Ani() {
    if (!m_Ani) m_Ani = gameObject()->GetComponent<eng::Animator>();
    return m_Ani.get();
}

UnitMovement* UnitAnimation::Movement() {
    if (!m_Movement) m_Movement = gameObject()->GetComponentInParent<UnitMovement>();
    return m_Movement.get();
}

void UnitAnimation::Update() {
    eng::Animator* ani = Ani();
    UnitMovement* mv = Movement();
    if (!ani || !mv) return;
    float vy = mv->SpeedY();
    // Uses the aim speed, not the body's real speed, so a unit pushing against a wall still shows
    // as moving.
    ani->SetBool(m_MovingKey, std::fabs(mv->AimSpeed()) > 0.01f);
    // Needs both signs, so a unit at rest vertically is not shown jumping when its ground rays
    // miss.
    ani->SetBool(m_JumpingKey, !mv->IsGrounded() && std::fabs(vy) > 0.1f);
    ani->SetFloat(m_SpeedYKey, vy);
    if (!mv->isNpc) {
        GameCtrl* gc = GameCtrl::Instance();
        // The value is 1 while gameResult is set and otherwise 0. An NPC's parameter is not
        // written here.
        ani->SetFloat(m_AttackingKey, gc && gc->gameResult ? 1.0f : 0.0f);
    }
}

void UnitAnimation::Kill() {
    if (!m_DiedParticleTemplate) return;
    eng::World& w = eng::W();
    eng::GameObject* fx = w.Instantiate(m_DiedParticleTemplate.get());
    fx->transform()->SetPosition(transform()->position());
    // The effect takes the unit's position but a neutral rotation, whatever rotation the template
    // has.
    fx->transform()->SetRotation({});
    // Activated explicitly, so the template itself may be kept inactive.
    fx->SetActive(true);
    w.Destroy(fx, 2);
}

void UnitAudioCtrl::LateUpdate() {
    // Counts up to `rate` before acting, so the first check also waits, about 2 s by default.
    if (durTime < rate) {
        durTime += eng::Time::deltaTime();
        return;
    }
    durTime = 0;
    if (!unitAudioObj) return;
    SoundManager* sm = SoundManager::Instance();
    // A missing SoundManager counts as sound off.
    unitAudioObj->SetActive(sm && sm->SoundOpen());
}

TARVO_REGISTER(RegisterUnitAnimation) {
    eng::TypeBuilder<UnitAnimation>("UnitAnimation")
        .Doc("Sets the unit's animator parameters every frame; Kill spawns the death particle.")
        .Field("m_DiedParticleTemplate", &UnitAnimation::m_DiedParticleTemplate)
        .Field("m_MovingKey", &UnitAnimation::m_MovingKey)
        .Field("m_JumpingKey", &UnitAnimation::m_JumpingKey)
        .Field("m_SpeedYKey", &UnitAnimation::m_SpeedYKey)
        .Field("m_AttackingKey", &UnitAnimation::m_AttackingKey)
        .Method<&UnitAnimation::Kill>("Kill");
    eng::TypeBuilder<UnitAudioCtrl>("UnitAudioCtrl")
        .Doc("Shows the unit's sound object exactly while sound effects are on (checked every `rate` s).")
        .Field("unitAudioObj", &UnitAudioCtrl::unitAudioObj)
        .Field("rate", &UnitAudioCtrl::rate);
}
