#pragma once
// Creatures and shots: monsters that defeat the unit on touch (standing or walking between turn
// points), a walking creature without attack, a driver for unit-like creatures, a shooter and its
// bullets. A monster never ends the level itself: it invokes m_FailEvent, which the level binds to
// its EventResult.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Events.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
}  // namespace eng
class UnitMovement;

enum class EMonsterType { Gang = 0, MonsterKey = 1, Dog = 2, None = 3 };
enum class MonsterMoveDir { Left = 0, Right = 1 };

// The rule of a touch between a monster and the player's unit: ignored while the unit hides in grass,
// the monster is defeated by an invincible unit, otherwise the fail event runs.
enum class TouchOutcome { Ignored, MonsterDefeated, UnitDefeated };
TouchOutcome MonsterTouchRule();

// Stands (or is moved by other components) and defeats the unit on touch.
class TriggerMonster : public eng::Component {
public:
    bool useMonsterTrigger = true;
    VoidEvent m_FailEvent;
    VoidEvent m_MonsterDieEvent;
    std::string targetName = "Unit";
    std::string targetName2 = "Unit";
    eng::Ref<eng::Collider2D> m_Collider;
    EMonsterType monsterType = EMonsterType::Gang;

    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    // Defeat: a hop up with a half turn, then a fall out of the level; the object ends inactive.
    void Jump();

private:
    void Touch(eng::GameObject* other);
};

// Walks by itself, turns at turn-point markers, falls off edges, defeats the unit on touch.
class TriggerMonsterRig : public eng::Component {
public:
    VoidEvent m_FailEvent;
    VoidEvent m_MonsterDieEvent;
    eng::Ref<eng::GameObject> bodyTsf;
    std::string targetName = "Unit";
    std::string turnPoint = "turnPoint";
    eng::Ref<eng::Collider2D> m_Collider;
    eng::Ref<eng::Rigidbody2D> m_Body;
    float jumpForce = 5;
    float moveSpeed = 1;
    int moveDir = 1;
    EMonsterType monsterType = EMonsterType::Gang;

    void Start() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void Reverse() { moveDir = -moveDir; }
    // Defeat: collider off, body dynamic, one upward force; it falls out of the level.
    void Jump();
    void Validate(eng::LoadContext& ctx) const override;

private:
    void Touch(eng::GameObject* other);
};

// A creature that walks when told to; no attack. Its artwork faces left.
class TriggerMonsterRigV2 : public eng::Component {
public:
    eng::Ref<eng::Rigidbody2D> r2d;
    eng::Ref<eng::GameObject> bodyTsf;
    float moveSpeed = 1;
    float jumpSpeed = 20;
    bool canChangeDir = true;
    MonsterMoveDir moveDir = MonsterMoveDir::Left;
    bool canMove = true;
    float addForceX = 0;
    float addForceY = 0;
    bool moveOnStart = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void CanMove(bool value);
    void ChangeDirection();
    void Jump();
    int MonsterDir() { return moveDir == MonsterMoveDir::Right ? 1 : -1; }
    void SetAddForceX(float x) { addForceX = x; }
    void SetAddForceY(float y) { addForceY = y; }
    void AddForce();
    void Validate(eng::LoadContext& ctx) const override;
};

// Makes a unit-like creature walk: every frame Move(moveDirection) of its own UnitMovement.
class NPCMove : public eng::Component {
public:
    eng::Ref<UnitMovement> movement;
    int moveDirection = 0;

    void Update() override;
    void Move(int moveDir) { moveDirection = moveDir; }
    void StopMove() { moveDirection = 0; }
};

// Fires a bullet made from bulletTemplate every 0.6 s while the game is in play.
class BulletMan : public eng::Component {
public:
    eng::Ref<eng::GameObject> bulletTemplate;
    eng::Ref<eng::GameObject> startPoint;

    void CreateBulletLoop();
    void CreateBullet();
    void Validate(eng::LoadContext& ctx) const override;
};

// Flies straight along its own x axis and ends the run when it reaches the unit.
class Bullet : public eng::Component {
public:
    eng::Vec3 startPos;
    int dir = 0;
    bool canAttack = false;
    float speed = 10;
    eng::Vec3 speedV3;

    void Attack(eng::Vec3 position, int direction);
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
};
