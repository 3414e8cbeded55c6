#pragma once
// Level objects that move by themselves: shuttles between two points, a swimming fish, paths, a ball
// that rolls once, spinning wheels, a physics walker, followers, sprites that flip while falling,
// objects pinned to a screen edge, boxes that swap places, a random pick among alternatives.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "foundation/Events.h"

namespace eng {
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng

// Shuttles between two markers (read at start) at `speed`, mirrored while heading right.
class PingPongMove : public eng::Component {
public:
    eng::Ref<eng::GameObject> leftTsf, rightTsf;
    eng::Vec3 leftPos, rightPos;
    float speed = 1;
    eng::Tween m_tweener;
    bool moveOnStart = true;

    void Start() override;
    void StartMove() { MoveToLeft(); }
    void MoveToLeft();
    void MoveToRight();
    void StopMove() { m_tweener.Kill(); }
    void Validate(eng::LoadContext& ctx) const override;

private:
    // Both ends lie within the arrival threshold: one log line, no move.
    bool Stuck();
};

enum class MoveDir { Pos1 = 0, Pos2 = 1 };

// Shuttles between two markers without mirroring; StopMove pauses, StartMove heads on to moveDir.
class PingPongMoveAdv : public eng::Component {
public:
    eng::Ref<eng::GameObject> pos1Tsf, pos2Tsf;
    eng::Vec3 pos1, pos2;
    float speed = 1;
    eng::Tween m_tweener;
    bool moveOnStart = true;
    MoveDir moveDir = MoveDir::Pos1;

    void Start() override;
    void StartMove();
    void MoveToPos1();
    void MoveToPos2();
    void StopMove();
    void Validate(eng::LoadContext& ctx) const override;

private:
    bool Stuck();
};

// Swims between two markers for ever, the sprite mirrored on the way right.
class FishCtrl : public eng::Component {
public:
    eng::Ref<eng::SpriteRenderer> spriteR;
    eng::Ref<eng::GameObject> fishTsf;
    eng::Ref<eng::GameObject> leftTsf, rightTsf;
    float moveSpeed = 1;

    void Start() override;
    void MoveToLeft();
    void MoveToRight();
    void Validate(eng::LoadContext& ctx) const override;

private:
    void MoveTo(const eng::Ref<eng::GameObject>& marker, bool flip, void (FishCtrl::*next)());
};

// Travels through waypoints in `dur` seconds, looping when `loop`.
class TweenPath : public eng::Component {
public:
    bool moveOnStart = true;
    bool loop = true;
    std::vector<eng::Ref<eng::GameObject>> paths;
    float dur = 0;
    eng::LoopType loopType = eng::LoopType::Restart;
    std::vector<eng::Vec3> listV3;

    void Start() override;
    void StartMove();
    void Validate(eng::LoadContext& ctx) const override;
};

// Rolls once through waypoints at `speed`, then invokes m_voidFinishEvent.
class RollBall : public eng::Component {
public:
    VoidEvent m_voidFinishEvent;
    std::vector<eng::Ref<eng::GameObject>> pathTsfs;
    std::vector<eng::Vec3> pathVectorsArray;
    float speed = 1;
    bool moveOnStart = false;
    float durTime = 0;

    void Start() override;
    void Init();
    void Move();
    void Validate(eng::LoadContext& ctx) const override;
};

// Spins about z, one turn per `dur` seconds (dir 1 clockwise, -1 counter-clockwise).
class TweenRotation : public eng::Component {
public:
    float dur = 1;
    int dir = 1;
    eng::Tween tweener;
    bool playOnStart = true;

    void Start() override;
    void Play();
    void Stop() { tweener.Pause(); }
    void ReStart();
    void ReStartNewTweener() { Play(); }
    void SetDir(int d) { dir = d; }
};

// Walks under 2D physics; off the ground it crawls at a fifth of its speed and does not fall.
class ObjectMovement : public eng::Component {
public:
    int moveDirection = 0;
    float moveSpeed = 0;
    eng::Ref<eng::Rigidbody2D> rig2d;
    eng::Ref<eng::BoxCollider2D> C2D;
    bool canMove = false;
    bool isGrounded = false;
    eng::Vec2 rigVelocity;
    float groundCheckRadius = 0.08f;
    eng::Ref<eng::GameObject> groundCheckLeft, groundCheckRight;
    int groundLayer = 0;

    bool CanMove() const { return canMove; }
    void SetCanMove(bool v) { canMove = v; }
    void Start() override;
    void FixedUpdate() override;
    void ChangeDirection();
    void Validate(eng::LoadContext& ctx) const override;
};

// Copies the target's position (or only its y, or only its x) every physics step.
class FollowObject : public eng::Component {
public:
    eng::Ref<eng::GameObject> targetObject;
    bool onlyY = false;
    bool onlyX = false;

    void FixedUpdate() override;
    void SetUnitTarget();
};

// Mirrors the sprite while the body falls.
class UpDownFlipCtrl : public eng::Component {
public:
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::Rigidbody2D> m_body;
    bool flipX = false;
    bool flipY = false;

    void LateUpdate() override;
    void Validate(eng::LoadContext& ctx) const override;
};

enum class EAdjustPosition { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

// Pins the object to a screen edge of the game camera (plus offset), 0.01 s after it starts.
class AdjustPosition : public eng::Component {
public:
    EAdjustPosition ePosition = EAdjustPosition::TOP;
    eng::Vec3 offset;

    void Start() override;
    void SetPosition();
};

// The same, only when bound.
class AdjustPositionV2 : public eng::Component {
public:
    EAdjustPosition ePosition = EAdjustPosition::TOP;
    eng::Vec3 offset;

    void SetPosition();
};

// Swaps the boxes' positions in a random permutation.
class RandomBoxsPos : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> boxs;
    std::vector<eng::Vec3> posList;
    bool randomOnStart = true;

    void Start() override;
    void RandomPos();
    void Validate(eng::LoadContext& ctx) const override;

private:
    eng::Vec3 DrawPos();
};

// Shows one object of the list, picked at random, and hides the others.
class RandomShowObject : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> objList;
    bool randomOnStart = true;

    void Start() override;
    void RandomShow();
    void Validate(eng::LoadContext& ctx) const override;
};
