#pragma once
// Movement and transform events that animate through tweens: relative moves, moves between two
// places, back-and-forth position/scale/rotation tweens, turns, scale steps and the camera turn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/Events.h"

// Moves its own object by moveAdd (world space) at `speed` units per second.
class EventMoveAdd : public eng::Component {
public:
    eng::Vec3 moveAdd;
    float speed = 1;
    bool playOnStart = false;
    eng::Tween m_tweener;
    VoidEvent m_FinishEvent;
    eng::Ease moveEase = eng::Ease::Linear;
    eng::Vec3 startPos;

    void Start() override;
    // A second Play starts a second movement beside the running one; m_tweener is the newest.
    void Play();
    void MoveAddX(float x);
    void MoveAddY(float y);
    void Stop() { m_tweener.Kill(); }
    void SetSpeed(float value) { speed = value; }
    void Init();
    void Reset();
    void CleanFinishEvent();

private:
    bool finishDropped_ = false;
};

// Like EventMoveAdd in local space, with the target clamped; a new movement replaces the running one.
class EventMoveAddLimit : public eng::Component {
public:
    eng::Vec3 moveAdd;
    float speed = 1;
    bool playOnStart = false;
    eng::Tween m_tweener;
    VoidEvent m_FinishEvent;
    eng::Ease moveEase = eng::Ease::Linear;
    bool limitX = false, limitY = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;

    void Start() override;
    void Play();
    void MoveAddX(float x);
    void MoveAddY(float y);
    void Stop() { m_tweener.Kill(); }
};

// Moves targetObject between two local positions at `speed`.
class EventMoveTo : public eng::Component {
public:
    bool moveOnDisable = true;
    eng::Ref<eng::GameObject> targetObject;
    eng::Vec3 pos1, pos2;
    VoidEvent Pos1Event, Pos2Event;
    float speed = 3;
    eng::Tween tweener;

    void MoveToPos1();
    void MoveToPos2();
    void Stop() { tweener.Kill(); }
    void SetSpeed(float value) { speed = value; }
    void Validate(eng::LoadContext& ctx) const override;

private:
    void MoveTo(eng::Vec3 pos, VoidEvent& arrived, const char* line, const char* op);
};

// Shared by the back-and-forth tweens: two reusable tweens, forward and backward, chained on completion.
class BackAndForthTween : public eng::Component {
public:
    eng::Ref<eng::GameObject> targetObject;
    eng::Tween tweener1, tweener2;
    eng::Ease forwardEase = eng::Ease::Linear, backwardEase = eng::Ease::Linear;
    float forwardTime = 0, backwardTime = 0;
    bool loop = false;
    bool playOnStart = false;
    bool haveCallBack = true;

    void Play() { PlayForward(); }
    void PlayForward();
    void PlayBackward();
    void Update() override;  // the P key plays it
    void Validate(eng::LoadContext& ctx) const override;

protected:
    BackAndForthTween() = default;
    virtual eng::Tween MakeForward(eng::Transform* t) = 0;
    virtual eng::Tween MakeBackward(eng::Transform* t) = 0;
    virtual void ForwardStarted() {}
    virtual void BackwardStarted() {}
    virtual void ForwardFinished();
    virtual void BackwardFinished();
    // Runs fn after `seconds` (by name on the component), or at once when 0 or less.
    void After(const char* name, float seconds, void (BackAndForthTween::*fn)());
};

// Back and forth between the local positions starPos and endPos.
class EventTweenPosition : public BackAndForthTween {
public:
    eng::Vec3 starPos, endPos;
    float playOnStartDelay = 0;
    float forwardDelay = 0, backwardDelay = 0;
    VoidEvent m_FinishEvent;

    void Start() override;
    // Kills both tweens and forgets them.
    void Stop();
    void SetStartPos();

protected:
    eng::Tween MakeForward(eng::Transform* t) override;
    eng::Tween MakeBackward(eng::Transform* t) override;
    void ForwardFinished() override;
    void BackwardFinished() override;
};

// Back and forth between the local scales starScale and endScale, without pauses or events.
class EventTweenScale : public BackAndForthTween {
public:
    eng::Vec3 starScale, endScale;
    void Start() override;

protected:
    eng::Tween MakeForward(eng::Transform* t) override;
    eng::Tween MakeBackward(eng::Transform* t) override;
};

// EventTweenScale with pauses and start/finish events for each run.
class EventTweenScaleAdv : public BackAndForthTween {
public:
    eng::Vec3 starScale, endScale;
    float playOnStartDelay = 0;
    float forwardDelay = 0, backwardDelay = 0;
    VoidEvent m_forwardStartEvent, m_forwardFinishEvent, m_backwardStartEvent, m_backwardFinishEvent;

    void Start() override;

protected:
    eng::Tween MakeForward(eng::Transform* t) override;
    eng::Tween MakeBackward(eng::Transform* t) override;
    void ForwardStarted() override { m_forwardStartEvent.Invoke(); }
    void BackwardStarted() override { m_backwardStartEvent.Invoke(); }
    void ForwardFinished() override;
    void BackwardFinished() override;
};

// Swings its own object: forward the shortest way to toV3, backward by adding fromV3.
class EventTweenRotation : public eng::Component {
public:
    eng::Vec3 fromV3, toV3;
    float durTime = 0;
    bool isLoop = false;
    bool playOnStart = false;

    void Start() override;
    void Play() { PlayForward(); }
    void PlayForward();
    void PlayBackward();
};

// Turns targetTsf about z by a number of degrees (the shortest way).
class EventAddRotation : public eng::Component {
public:
    eng::Ref<eng::GameObject> targetTsf;
    float durTime = 1;
    VoidEvent m_finishEvent;

    void AddRotation(int angle);
    void Validate(eng::LoadContext& ctx) const override;
};

// One step of its own scale by addScale, bounded by minScale and maxScale (tested on x).
class EventScaleAdd : public eng::Component {
public:
    eng::Vec3 addScale, maxScale, minScale;
    float durTime = 1;
    void AddScale();
};

// Turns the game camera: RotateCamera in 2 s the shortest way, or at once upside down / upright.
class EventRotateCamera : public eng::Component {
public:
    eng::Vec3 rotateV3;
    eng::Vec3 V180{0, 0, 180};
    void RotateCamera();
    void SetCameraRotate180();
    void SetCameraRotate0();
};
