#pragma once
// Tweens of transforms and of any property reached through a getter and a setter.
//
//   eng::Tween t = eng::Tweens::Move(unit, target, 0.5f).SetEase(eng::Ease::Linear).OnComplete([] { ... });
//
// Tweens run once per frame in the world's tween pass, right after the components' Update hooks,
// in scaled game time, in the order they were made. A tween made during the pass (from a callback)
// first advances in the next frame's pass. Durations count from the first pass a tween takes part in:
// at 30 frames per second a 1 s tween made before frame 1 (or in an Update of frame 1) ends in frame 30.
// A duration of 0 or less completes the tween in its first pass (after its delay).
// A tween is dropped, without callbacks, once its target or its owner is destroyed.
// `Tween` is a generation-checked handle: after the tween was killed or ended, every call on it does nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

class Transform;

enum class RotateMode : int {
    Fast = 0,           // shortest way to the target angles, never more than half a turn per axis
    FastBeyond360 = 1,  // the full way from the current angles to the given ones: (0,0,720) turns twice
    WorldAxisAdd = 2,   // the given angles are added about the world axes
    LocalAxisAdd = 3,   // the given angles are added about the object's own axes
};

class Tween {
public:
    Tween() = default;

    // Alive: made and neither killed nor ended (a finished tween with auto-kill off stays alive).
    bool IsActive() const;
    // Alive, not paused and not complete (also true while waiting for its delay).
    bool IsPlaying() const;
    bool IsComplete() const;
    int CompletedLoops() const;
    float Duration() const;

    // Settings; each returns the handle for chaining. Delay, relative and loops count from the start.
    Tween SetEase(Ease e, EaseParams params = {}) const;
    // Number of cycles (-1: endless) and how a cycle follows the previous one.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetDelay(float seconds) const;
    // The end value is an offset from the start value taken when the tween starts.
    Tween SetRelative(bool relative = true) const;
    // With false the tween stays alive after completing, so that it can be restarted.
    Tween SetAutoKill(bool autoKill) const;
    // The tween is dropped, without callbacks, once this object is destroyed.
    Tween SetOwner(const Object* owner) const;
    // After the last cycle (and on Complete()).
    Tween OnComplete(std::function<void()> fn) const;
    // After every cycle, the last one included.
    Tween OnStepComplete(std::function<void()> fn) const;
    // After every pass that changed the value.
    Tween OnUpdate(std::function<void()> fn) const;

    // Resumes a paused tween (a completed one needs Restart()).
    void Play() const;
    void Pause() const;
    // Back to the start value captured when the tween first started, delay included, and plays.
    void Restart() const;
    // Jumps to the end value and runs the completion callbacks. With endless loops it finishes the
    // running cycle. Auto-kill tweens are killed afterwards.
    void Complete() const;
    // Stops the tween where it is; with complete = true it first completes.
    void Kill(bool complete = false) const;

    bool operator==(const Tween&) const = default;
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    Tween(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

namespace Tweens {

// World position.
Tween Move(Transform* t, Vec3 to, float duration);
Tween MoveLocal(Transform* t, Vec3 to, float duration);
// Local y only; x and z stay free for others.
Tween MoveLocalY(Transform* t, float to, float duration);
// `numJumps` hops of height `jumpPower` on the way to a world position (local with JumpLocal).
Tween Jump(Transform* t, Vec3 to, float jumpPower, int numJumps, float duration);
Tween JumpLocal(Transform* t, Vec3 to, float jumpPower, int numJumps, float duration);
// World rotation, Euler degrees.
Tween Rotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateLocal(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween Scale(Transform* t, Vec3 to, float duration);
Tween Scale(Transform* t, float to, float duration);
// From the world position at the start through the points in order, straight segments, constant
// speed over the whole length. The orientation is left alone. Incremental loops shift each cycle by
// (last point - start).
Tween Path(Transform* t, const std::vector<Vec3>& points, float duration);

// Any property: the getter is read when the tween starts, the setter is called every pass.
// `target` (may be null) identifies the tween for Kill(target) and drops it once destroyed.
Tween To(const Object* target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tween To(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween To(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

// Kills every tween of a target (a transform's target is its game object); returns how many.
int Kill(const Object* target, bool complete = false);
int Kill(Transform* t, bool complete = false);
// Tweens of the target still alive.
int CountOf(const Object* target);
// All live tweens (diagnostics and tests).
int ActiveCount();
void KillAll();

}  // namespace Tweens

}  // namespace eng
