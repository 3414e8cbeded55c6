// Tween-driven movement and transform events.
#include "scripting/TweenEvents.h"
#include "game/RunEnd.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "scripting/Check.h"
#include "scripting/GameAccess.h"

using namespace eng;

namespace {
// A completion step that runs only while its component lives: a component destroyed while its tween
// runs leaves the tween to the tween library, and the step must not reach the dead component.
template <class C, class F>
std::function<void()> Guarded(C* self, F fn) {
    // Moves, scales and turns objects with tweens and runs follow-up steps or events when they
    // complete. A call works out a goal and a duration, starts the tween and, where something must
    // follow, attaches a completion step wrapped by Guarded. The speed-driven movers get their
    // duration from DurationFor. The back-and-forth kinds use set times and share
    // BackAndForthTween, whose subclasses supply the two tweens and may change what follows each
    // leg. The camera calls act on the game camera instead of a wired target.
    Ref<C> ref(self);
    return [ref, fn] {
        if (C* c = ref.get()) fn(c);
    };
}

// Seconds to cover `distance` at `speed`; false (after one line) when the speed cannot cover it.
bool DurationFor(const Component* who, const char* op, float distance, float speed, float& out) {
    // Written as a negated test so that NaN is refused as well as 0 and negative speeds.
    if (!(speed > 0)) {
        scripting::Fault(who, op, "speed " + std::to_string(speed) + " is not above 0");
        return false;
    }
    // A distance of 6 at speed 2 gives 3 seconds. On the refusal above, out keeps its old value.
    out = distance / speed;
    return true;
}
}  // namespace

// ---------------------------------------------------------------- EventMoveAdd

void EventMoveAdd::Start() {
    // Init comes before Play, so that startPos holds the place the object had before it moved.
    Init();
    if (playOnStart) Play();
}

void EventMoveAdd::Play() {
    if (!enabled()) return;
    float dur = 0;
    // moveAdd is an offset, so its length is the distance: (3, 4, 0) at speed 5 takes 1 second.
    if (!DurationFor(this, "Play", moveAdd.Magnitude(), speed, dur)) return;
    // The goal is worked out from the world position at this moment, so a later Play adds moveAdd
    // to wherever the object is by then.
    m_tweener = Tweens::Move(transform(), transform()->position() + moveAdd, dur)
                    .SetEase(moveEase)
                    .OnComplete(Guarded(this, [](EventMoveAdd* c) {
                        // The flag is read at completion and not at the start, so CleanFinishEvent
                        // also silences a move already under way.
                        if (!c->finishDropped_) InvokeAsCause(c, c->m_FinishEvent);
                    }));
}

void EventMoveAdd::MoveAddX(float x) {
    // Replaces the stored moveAdd, so a later plain Play repeats this offset. MoveAddY does the
    // same and sets x back to 0.
    moveAdd = {x, 0, 0};
    Play();
}

void EventMoveAdd::MoveAddY(float y) {
    moveAdd = {0, y, 0};
    Play();
}

void EventMoveAdd::Init() { startPos = transform()->position(); }
// Jumps without a tween to the position recorded by the latest Init.
void EventMoveAdd::Reset() { transform()->SetPosition(startPos); }

void EventMoveAdd::CleanFinishEvent() {
    m_FinishEvent.RemoveAllListeners();
    // Goes further than emptying the list: while the flag is set, completion skips m_FinishEvent
    // even if listeners are added later.
    finishDropped_ = true;
}

// ---------------------------------------------------------------- EventMoveAddLimit

void EventMoveAddLimit::Start() {
    if (playOnStart) Play();
}

void EventMoveAddLimit::Play() {
    if (!enabled()) return;
    // Works in local space, unlike EventMoveAdd, so the limits are relative to the parent.
    const Vec3 from = transform()->localPosition();
    Vec3 to = from + moveAdd;
    // Clamps the goal, not the path: from x 4 with moveAdd.x 3 and a range of 0 to 5, the goal 7
    // becomes 5. The order of the tests shows only when minX is above maxX: with minX 5 and maxX
    // 2, a goal of 3 becomes 2 and a goal of 1 becomes 5.
    if (limitX) to.x = to.x > maxX ? maxX : (to.x < minX ? minX : to.x);  // upper bound first
    if (limitY) to.y = to.y > maxY ? maxY : (to.y < minY ? minY : to.y);
    float dur = 0;
    // Measured after clamping, so the speed holds for the shortened way: the 1 unit left in the x
    // example takes 0.5 seconds at speed 2, where the full 3 units would take 1.5.
    if (!DurationFor(this, "Play", Vec3::Distance(from, to), speed, dur)) return;
    // Ends the previous move so that two tweens do not drive the same transform. It comes after
    // the speed check, so a refused Play leaves a running move alone.
    m_tweener.Kill();
    m_tweener = Tweens::MoveLocal(transform(), to, dur)
                    .SetEase(moveEase)
                    .OnComplete(Guarded(this, [](EventMoveAddLimit* c) { InvokeAsCause(c, c->m_FinishEvent); }));
}

void EventMoveAddLimit::MoveAddX(float x) {
    moveAdd = {x, 0, 0};
    Play();
}

void EventMoveAddLimit::MoveAddY(float y) {
    moveAdd = {0, y, 0};
    Play();
}

// ---------------------------------------------------------------- EventMoveTo

void EventMoveTo::MoveToPos1() { MoveTo(pos1, Pos1Event, "pos1 complete", "MoveToPos1"); }
void EventMoveTo::MoveToPos2() { MoveTo(pos2, Pos2Event, "pos2 complete", "MoveToPos2"); }

// Shared by both public moves. Each passes the event to invoke on arrival and its own name as op,
// so that a fault report names the call that was made.
void EventMoveTo::MoveTo(Vec3 pos, VoidEvent& arrived, const char* line, const char* op) {
    // moveOnDisable lets a disabled component still move its target, which may be another object.
    if (!enabled() && !moveOnDisable) return;
    GameObject* target = scripting::Need(this, targetObject, "targetObject", op);
    if (!target) return;
    float dur = 0;
    // Measured between local positions because the tween below is a local move; mixing in a world
    // position would give a wrong duration under a moved parent.
    if (!DurationFor(this, op, Vec3::Distance(target->transform()->localPosition(), pos), speed, dur)) return;
    tweener.Kill();
    VoidEvent* ev = &arrived;  // a member: valid while the guarded component lives
    // The step keeps the bare pointer line until arrival, so callers must pass text that lives
    // that long; the two here pass string literals.
    tweener = Tweens::MoveLocal(target->transform(), pos, dur).OnComplete(Guarded(this, [ev, line](EventMoveTo*) {
        Log::Info(line);
        ev->Invoke();
    }));
}

void EventMoveTo::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("targetObject", targetObject); }

// ---------------------------------------------------------------- back-and-forth tweens

void BackAndForthTween::After(const char* name, float seconds, void (BackAndForthTween::*fn)()) {
    // A delay of 0 or less runs the step within this call; otherwise it is queued under name.
    if (seconds > 0) Invoke(name, seconds, [this, fn] { (this->*fn)(); });
    else (this->*fn)();
}

// Starts the forward leg. The first call builds tweener1 and later ones restart it. ForwardStarted
// runs on each call, even if the target then turns out to be unset.
void BackAndForthTween::PlayForward() {
    Log::Info("ForwardEvent");
    ForwardStarted();
    if (tweener1.IsActive()) {
        // Ends the opposite leg first, so that both tweens do not drive the target together.
        // Completing it instead of killing it keeps it for its next Restart.
        if (tweener2.IsPlaying()) tweener2.Complete();
        tweener1.Restart();
        return;
    }
    GameObject* target = scripting::Need(this, targetObject, "targetObject", "PlayForward");
    if (!target) return;
    // The subclass decides here what is tweened. Auto-kill is off so that the finished tween stays
    // active and the Restart branch above can use it again.
    tweener1 = MakeForward(target->transform()).SetEase(forwardEase).SetAutoKill(false);
    // Without haveCallBack nothing follows this leg: no way back, no loop and no finish event. The
    // flag is read only when the tween is built, so changing it later does not affect a restarted
    // one.
    if (haveCallBack) tweener1.OnComplete(Guarded(this, [](BackAndForthTween* c) { c->ForwardFinished(); }));
}

// Mirror of PlayForward with the two tweens swapped. It does not need a forward leg before it,
// since it builds tweener2 itself when there is none.
void BackAndForthTween::PlayBackward() {
    Log::Info("BackwardEvent");
    BackwardStarted();
    if (tweener2.IsActive()) {
        if (tweener1.IsPlaying()) tweener1.Complete();
        tweener2.Restart();
        return;
    }
    GameObject* target = scripting::Need(this, targetObject, "targetObject", "PlayBackward");
    if (!target) return;
    tweener2 = MakeBackward(target->transform()).SetEase(backwardEase).SetAutoKill(false);
    if (haveCallBack) tweener2.OnComplete(Guarded(this, [](BackAndForthTween* c) { c->BackwardFinished(); }));
}

// Turns back without looking at loop, which is read only after the backward leg. With loop off and
// haveCallBack on, one PlayForward therefore gives one leg out and one back.
void BackAndForthTween::ForwardFinished() { PlayBackward(); }

void BackAndForthTween::BackwardFinished() {
    if (loop) PlayForward();
}

void BackAndForthTween::Update() {
    if (Input::GetKeyDown(Key::P)) Play();
}

void BackAndForthTween::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("targetObject", targetObject); }

void EventTweenPosition::Start() {
    // Goes through Invoke even for a delay of 0, whereas After would call the step directly.
    if (playOnStart) Invoke("Play", playOnStartDelay, [this] { Play(); });
}

// With both handles cleared, the next PlayForward or PlayBackward builds a new tween and so picks
// up the current positions, times and eases; a mere restart would reuse the old tween.
void EventTweenPosition::Stop() {
    tweener1.Kill();
    tweener2.Kill();
    tweener1 = {};
    tweener2 = {};
}

void EventTweenPosition::SetStartPos() {
    if (GameObject* t = scripting::Need(this, targetObject, "targetObject", "SetStartPos")) t->transform()->SetLocalPosition(starPos);
}

// endPos and starPos are goals in local space, not offsets. PlayForward and PlayBackward add the
// ease and the completion step to what is returned here.
Tween EventTweenPosition::MakeForward(Transform* t) { return Tweens::MoveLocal(t, endPos, forwardTime); }
Tween EventTweenPosition::MakeBackward(Transform* t) { return Tweens::MoveLocal(t, starPos, backwardTime); }
// Replaces the base's immediate turn with a pause of backwardDelay seconds.
void EventTweenPosition::ForwardFinished() { After("PlayBackward", backwardDelay, &BackAndForthTween::PlayBackward); }

void EventTweenPosition::BackwardFinished() {
    // forwardDelay is the pause between rounds: with legs of 2 seconds and both delays at 1, a new
    // round begins about every 6 seconds. m_FinishEvent belongs to the other branch, so it is not
    // invoked while loop is on.
    if (loop) After("Play", forwardDelay, &BackAndForthTween::PlayForward);
    else InvokeAsCause(this, m_FinishEvent);
}

void EventTweenScale::Start() {
    // Plays at once, unlike the position and Adv kinds, which go through playOnStartDelay.
    if (playOnStart) Play();
}

Tween EventTweenScale::MakeForward(Transform* t) { return Tweens::Scale(t, endScale, forwardTime); }
Tween EventTweenScale::MakeBackward(Transform* t) { return Tweens::Scale(t, starScale, backwardTime); }

void EventTweenScaleAdv::Start() {
    if (playOnStart) Invoke("Play", playOnStartDelay, [this] { Play(); });
}

Tween EventTweenScaleAdv::MakeForward(Transform* t) { return Tweens::Scale(t, endScale, forwardTime); }
Tween EventTweenScaleAdv::MakeBackward(Transform* t) { return Tweens::Scale(t, starScale, backwardTime); }

void EventTweenScaleAdv::ForwardFinished() {
    // Invoked as the leg ends, before the backwardDelay pause. With no delay, PlayBackward runs
    // right after it in the same call.
    InvokeAsCause(this, m_forwardFinishEvent);
    After("PlayBackward", backwardDelay, &BackAndForthTween::PlayBackward);
}

void EventTweenScaleAdv::BackwardFinished() {
    // Invoked after each backward leg, looping or not, unlike the finish event of
    // EventTweenPosition.
    InvokeAsCause(this, m_backwardFinishEvent);
    if (loop) After("Play", forwardDelay, &BackAndForthTween::PlayForward);
}

// ---------------------------------------------------------------- EventTweenRotation

void EventTweenRotation::Start() {
    if (playOnStart) Play();
}

void EventTweenRotation::PlayForward() {
    Log::Info("ForwardEvent");
    // Builds a new tween on each call and keeps no handle to it. The two legs use different rotate
    // modes, so toV3 and fromV3 are not read alike and cannot simply be swapped.
    Tweens::RotateLocal(transform(), toV3, durTime, RotateMode::Fast).OnComplete(Guarded(this, [](EventTweenRotation* c) {
        // Read when the leg ends, so clearing isLoop during a forward leg stops the rotation
        // there.
        if (c->isLoop) c->PlayBackward();
    }));
}

void EventTweenRotation::PlayBackward() {
    Log::Info("BackwardEvent");
    // Goes forward again without testing isLoop; if it is cleared during this leg, one more
    // forward leg still plays.
    Tweens::RotateLocal(transform(), fromV3, durTime, RotateMode::LocalAxisAdd)
        .OnComplete(Guarded(this, [](EventTweenRotation* c) { c->PlayForward(); }));
}

// ---------------------------------------------------------------- turns and scale steps

void EventAddRotation::AddRotation(int angle) {
    GameObject* target = scripting::Need(this, targetTsf, "targetTsf", "AddRotation");
    if (!target) return;
    const Vec3 e = target->transform()->eulerAngles();  // each in [0, 360)
    // The goal is the current angle plus the turn: at z 350 an angle of 90 passes 440, the same
    // direction as 80. Only z changes; x and y are passed on as read.
    Tweens::RotateLocal(target->transform(), {e.x, e.y, e.z + float(angle)}, durTime, RotateMode::Fast)
        .OnComplete(Guarded(this, [](EventAddRotation* c) { InvokeAsCause(c, c->m_finishEvent); }));
}

void EventAddRotation::Validate(LoadContext& ctx) const { scripting::Checker(ctx).Required("targetTsf", targetTsf); }

void EventScaleAdd::AddScale() {
    if (!enabled()) return;
    const Vec3 cur = transform()->localScale();
    // x alone decides for the whole vector; y and z are not compared with the limits.
    const float x = cur.x + addScale.x;
    // Reaching a limit sets that scale at once, without a tween. From x 1 with addScale.x 0.5, a
    // maxScale.x of 1.5 jumps to maxScale, while a maxScale.x of 2 tweens to 1.5 over durTime.
    if (x >= maxScale.x) transform()->SetLocalScale(maxScale);
    else if (x <= minScale.x) transform()->SetLocalScale(minScale);
    else Tweens::Scale(transform(), cur + addScale, durTime);
}

// ---------------------------------------------------------------- camera

namespace {
// Looks the camera up on each call and reports a fault under the name op when there is none; the
// null result makes the callers skip their work.
Transform* CameraTransform(const Component* who, const char* op) {
    if (Camera* c = scripting::GameCamera()) return c->transform();
    scripting::Fault(who, op, "there is no game camera");
    return nullptr;
}
}  // namespace

void EventRotateCamera::RotateCamera() {
    // Takes a fixed 2 seconds, while the two setters below act at once.
    if (Transform* t = CameraTransform(this, "RotateCamera")) Tweens::Rotate(t, rotateV3, 2, RotateMode::Fast);
}

void EventRotateCamera::SetCameraRotate180() {
    // V180 is a registered field, so the pose is whatever it holds, not necessarily half a turn.
    if (Transform* t = CameraTransform(this, "SetCameraRotate180")) t->SetLocalEulerAngles(V180);
}

void EventRotateCamera::SetCameraRotate0() {
    // Sets local angles, as SetCameraRotate180 does, so it replaces the pose set there.
    if (Transform* t = CameraTransform(this, "SetCameraRotate0")) t->SetLocalEulerAngles({0, 0, 0});
}

// ---------------------------------------------------------------- registration

TARVO_REGISTER(RegisterTweenEvents) {
    // startPos is registered along with the settings, although Start overwrites it through Init.
    TypeBuilder<EventMoveAdd>("EventMoveAdd")
        .Field("moveAdd", &EventMoveAdd::moveAdd)
        .Field("speed", &EventMoveAdd::speed)
        .Field("playOnStart", &EventMoveAdd::playOnStart)
        .Field("m_FinishEvent", &EventMoveAdd::m_FinishEvent)
        .Field("moveEase", &EventMoveAdd::moveEase)
        .Field("startPos", &EventMoveAdd::startPos)
        .Method<&EventMoveAdd::Play>("Play")
        .Method<&EventMoveAdd::MoveAddX>("MoveAddX")
        .Method<&EventMoveAdd::MoveAddY>("MoveAddY")
        .Method<&EventMoveAdd::Stop>("Stop")
        .Method<&EventMoveAdd::SetSpeed>("SetSpeed")
        .Method<&EventMoveAdd::Init>("Init")
        .Method<&EventMoveAdd::Reset>("Reset")
        .Method<&EventMoveAdd::CleanFinishEvent>("CleanFinishEvent");
    TypeBuilder<EventMoveAddLimit>("EventMoveAddLimit")
        .Field("moveAdd", &EventMoveAddLimit::moveAdd)
        .Field("speed", &EventMoveAddLimit::speed)
        .Field("playOnStart", &EventMoveAddLimit::playOnStart)
        .Field("m_FinishEvent", &EventMoveAddLimit::m_FinishEvent)
        .Field("moveEase", &EventMoveAddLimit::moveEase)
        .Field("limitX", &EventMoveAddLimit::limitX)
        .Field("limitY", &EventMoveAddLimit::limitY)
        .Field("minX", &EventMoveAddLimit::minX)
        .Field("maxX", &EventMoveAddLimit::maxX)
        .Field("minY", &EventMoveAddLimit::minY)
        .Field("maxY", &EventMoveAddLimit::maxY)
        .Method<&EventMoveAddLimit::Play>("Play")
        .Method<&EventMoveAddLimit::MoveAddX>("MoveAddX")
        .Method<&EventMoveAddLimit::MoveAddY>("MoveAddY")
        .Method<&EventMoveAddLimit::Stop>("Stop");
    TypeBuilder<EventMoveTo>("EventMoveTo")
        .Field("moveOnDisable", &EventMoveTo::moveOnDisable)
        .Field("targetObject", &EventMoveTo::targetObject)
        .Field("pos1", &EventMoveTo::pos1)
        .Field("pos2", &EventMoveTo::pos2)
        .Field("Pos1Event", &EventMoveTo::Pos1Event)
        .Field("Pos2Event", &EventMoveTo::Pos2Event)
        .Field("speed", &EventMoveTo::speed)
        .Method<&EventMoveTo::MoveToPos1>("MoveToPos1")
        .Method<&EventMoveTo::MoveToPos2>("MoveToPos2")
        .Method<&EventMoveTo::Stop>("Stop")
        .Method<&EventMoveTo::SetSpeed>("SetSpeed");
    // No Base call is made, so what this kind shares with the two scale kinds through
    // BackAndForthTween is listed for each of them. A new shared field needs a line in all three.
    TypeBuilder<EventTweenPosition>("EventTweenPosition")
        .Field("targetObject", &EventTweenPosition::targetObject)
        .Field("starPos", &EventTweenPosition::starPos)
        .Field("endPos", &EventTweenPosition::endPos)
        .Field("forwardTime", &EventTweenPosition::forwardTime)
        .Field("backwardTime", &EventTweenPosition::backwardTime)
        .Field("forwardEase", &EventTweenPosition::forwardEase)
        .Field("backwardEase", &EventTweenPosition::backwardEase)
        .Field("loop", &EventTweenPosition::loop)
        .Field("playOnStart", &EventTweenPosition::playOnStart)
        .Field("playOnStartDelay", &EventTweenPosition::playOnStartDelay)
        .Field("haveCallBack", &EventTweenPosition::haveCallBack)
        .Field("forwardDelay", &EventTweenPosition::forwardDelay)
        .Field("backwardDelay", &EventTweenPosition::backwardDelay)
        .Field("m_FinishEvent", &EventTweenPosition::m_FinishEvent)
        .Method<&EventTweenPosition::Play>("Play")
        .Method<&EventTweenPosition::PlayForward>("PlayForward")
        .Method<&EventTweenPosition::PlayBackward>("PlayBackward")
        .Method<&EventTweenPosition::Stop>("Stop")
        .Method<&EventTweenPosition::SetStartPos>("SetStartPos");
    TypeBuilder<EventTweenScale>("EventTweenScale")
        .Field("targetObject", &EventTweenScale::targetObject)
        .Field("starScale", &EventTweenScale::starScale)
        .Field("endScale", &EventTweenScale::endScale)
        .Field("forwardTime", &EventTweenScale::forwardTime)
        .Field("backwardTime", &EventTweenScale::backwardTime)
        .Field("forwardEase", &EventTweenScale::forwardEase)
        .Field("backwardEase", &EventTweenScale::backwardEase)
        .Field("loop", &EventTweenScale::loop)
        .Field("playOnStart", &EventTweenScale::playOnStart)
        .Field("haveCallBack", &EventTweenScale::haveCallBack)
        .Method<&EventTweenScale::Play>("Play")
        .Method<&EventTweenScale::PlayForward>("PlayForward")
        .Method<&EventTweenScale::PlayBackward>("PlayBackward");
    TypeBuilder<EventTweenScaleAdv>("EventTweenScaleAdv")
        .Field("targetObject", &EventTweenScaleAdv::targetObject)
        .Field("starScale", &EventTweenScaleAdv::starScale)
        .Field("endScale", &EventTweenScaleAdv::endScale)
        .Field("forwardTime", &EventTweenScaleAdv::forwardTime)
        .Field("backwardTime", &EventTweenScaleAdv::backwardTime)
        .Field("forwardEase", &EventTweenScaleAdv::forwardEase)
        .Field("backwardEase", &EventTweenScaleAdv::backwardEase)
        .Field("loop", &EventTweenScaleAdv::loop)
        .Field("playOnStart", &EventTweenScaleAdv::playOnStart)
        .Field("haveCallBack", &EventTweenScaleAdv::haveCallBack)
        .Field("playOnStartDelay", &EventTweenScaleAdv::playOnStartDelay)
        .Field("forwardDelay", &EventTweenScaleAdv::forwardDelay)
        .Field("backwardDelay", &EventTweenScaleAdv::backwardDelay)
        .Field("m_forwardStartEvent", &EventTweenScaleAdv::m_forwardStartEvent)
        .Field("m_forwardFinishEvent", &EventTweenScaleAdv::m_forwardFinishEvent)
        .Field("m_backwardStartEvent", &EventTweenScaleAdv::m_backwardStartEvent)
        .Field("m_backwardFinishEvent", &EventTweenScaleAdv::m_backwardFinishEvent)
        .Method<&EventTweenScaleAdv::Play>("Play")
        .Method<&EventTweenScaleAdv::PlayForward>("PlayForward")
        .Method<&EventTweenScaleAdv::PlayBackward>("PlayBackward");
    // The rotation kind has its own loop logic and names its flag isLoop, not loop as the kinds
    // above do.
    TypeBuilder<EventTweenRotation>("EventTweenRotation")
        .Field("fromV3", &EventTweenRotation::fromV3)
        .Field("toV3", &EventTweenRotation::toV3)
        .Field("durTime", &EventTweenRotation::durTime)
        .Field("isLoop", &EventTweenRotation::isLoop)
        .Field("playOnStart", &EventTweenRotation::playOnStart)
        .Method<&EventTweenRotation::Play>("Play")
        .Method<&EventTweenRotation::PlayForward>("PlayForward")
        .Method<&EventTweenRotation::PlayBackward>("PlayBackward");
    TypeBuilder<EventAddRotation>("EventAddRotation")
        .Field("targetTsf", &EventAddRotation::targetTsf)
        .Field("durTime", &EventAddRotation::durTime)
        .Field("m_finishEvent", &EventAddRotation::m_finishEvent)
        .Method<&EventAddRotation::AddRotation>("AddRotation");
    TypeBuilder<EventRotateCamera>("EventRotateCamera")
        .Field("rotateV3", &EventRotateCamera::rotateV3)
        .Field("V180", &EventRotateCamera::V180)
        .Method<&EventRotateCamera::RotateCamera>("RotateCamera")
        .Method<&EventRotateCamera::SetCameraRotate180>("SetCameraRotate180")
        .Method<&EventRotateCamera::SetCameraRotate0>("SetCameraRotate0");
    TypeBuilder<EventScaleAdd>("EventScaleAdd")
        .Field("addScale", &EventScaleAdd::addScale)
        .Field("maxScale", &EventScaleAdd::maxScale)
        .Field("minScale", &EventScaleAdd::minScale)
        .Field("durTime", &EventScaleAdd::durTime)
        .Method<&EventScaleAdd::AddScale>("AddScale");
}
