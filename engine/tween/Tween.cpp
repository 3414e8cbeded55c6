/*
 * Runs tweens as pooled records that one manager advances once per world update. The factories
 * near the end reserve a record, store the end value and hand back an index plus a generation
 * number. Each handle method looks its record up again through that pair and does nothing when
 * they no longer match. During a pass, a record waits out its delay, reads its start value, then
 * turns elapsed seconds into a cycle number and a progress, from which the new value is written to
 * a transform or a setter. User callbacks may kill, restart or create tweens in the middle of
 * this, so the code around them relies on stamps, stable record addresses and freeing slots after
 * the pass.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"

namespace eng {
namespace {

// Three steps of 1/30 s sum to 0.1, but 0.1f widened to double is about 0.1000000015; without this
// slack such a tween would end one frame late.
constexpr double kEps = 1e-5;           // seconds; absorbs float rounding of durations
constexpr int kMaxCyclesPerPass = 64;   // tiny looping durations skip ahead instead of spinning

// Selects which property is read at the start and written in each pass. Value is the kind that
// goes through the record's getter and setter and may have no target; the others need a target
// with a transform.
enum class Kind : uint8_t { Move, MoveLocal, MoveLocalY, Jump, JumpLocal, Rotate, RotateLocal, Scale, Path, Value };

// Brings a quaternion back to unit length. A zero quaternion has no direction to keep, so a
// default Quat is returned instead of dividing by zero.
Quat Normalized(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n <= 0) return {};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Folds an angle difference into (-180, 180]. Going from 350 to 10 degrees gives -340, which
// becomes 20; 270 becomes -90; exactly -180 becomes 180, so a half turn goes the positive way.
float Wrap180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

Vec3 V3(const float* v) { return {v[0], v[1], v[2]}; }
void Put(float* dst, Vec3 v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}

}  // namespace

// State of one tween. A slot goes Free, Alive, Dead and back to Free; Dead means killed but still
// listed in active_ until the pass compacts it. Slots are reused, so anything that outlives a call
// must be checked against gen.
struct TweenRec {
    enum State : uint8_t { Free, Alive, Dead };
    // Starts at 1 while a default handle carries 0, so an empty handle doesn't match the first
    // record although its index is 0 too.
    uint32_t gen = 1;
    uint32_t stamp = 0;  // bumped by restart/complete/kill so that a pass notices changes made in callbacks
    State state = Free;
    Kind kind = Kind::Move;
    RotateMode rotMode = RotateMode::Fast;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    EaseParams easeParams;
    bool playing = false, started = false, complete = false, autoKill = true, relative = false, delayDone = true;
    int dims = 3;
    int loops = 1;
    int completedLoops = 0;
    int numJumps = 1;
    float jumpPower = 0;
    float duration = 0;
    float delay = 0;
    double delayElapsed = 0;
    double pos = 0;  // seconds into the running cycle
    ObjectId target, owner;
    // endRaw keeps the end value or offset as the caller gave it. from and change (end minus
    // start) are filled when the tween starts. Four floats fit the widest value, a Color.
    float endRaw[4] = {}, from[4] = {}, change[4] = {};
    // Needed because additive modes write differences: each pass subtracts this from the new total
    // angle to get its own step.
    Vec3 applied;                // additive rotations: angles applied so far
    std::vector<Vec3> path;      // start point first, then the waypoints
    std::vector<float> pathCum;  // cumulative length at each point
    std::function<void()> onComplete, onStep, onUpdate;
    std::function<void(float*)> get;
    std::function<void(const float*)> set;

    // Prepares a reused slot. gen is left alone so that old handles stay stale, from and change
    // because starting the tween overwrites them, and the callbacks because they were released
    // when the slot was freed. New tweens begin in the playing state.
    void Reset() {
        stamp = 0;
        kind = Kind::Move;
        rotMode = RotateMode::Fast;
        loopType = LoopType::Restart;
        ease = Ease::Unset;
        easeParams = {};
        playing = true;
        started = complete = relative = false;
        autoKill = delayDone = true;
        dims = 3;
        loops = 1;
        completedLoops = 0;
        numJumps = 1;
        jumpPower = 0;
        duration = delay = 0;
        delayElapsed = pos = 0;
        target = owner = {};
        std::fill(std::begin(endRaw), std::end(endRaw), 0.0f);
        applied = {};
        path.clear();
        pathCum.clear();
    }
    void ReleaseCallbacks() {
        onComplete = nullptr;
        onStep = nullptr;
        onUpdate = nullptr;
        get = nullptr;
        set = nullptr;
    }
};

// Pooled tween records driven by the world's tween pass.
class TweenManager final : public WorldSystem {
public:
    // The manager of the running world (attached on first use), or null without a world.
    static TweenManager* Attached() {
        // One manager serves successive worlds. The sentinel object belongs to the world it was
        // made in, so when it no longer resolves the manager attaches to the current world.
        static TweenManager m;
        if (!World::Exists()) return nullptr;
        if (!m.sentinel_.get()) m.Attach();
        return &m;
    }
    // Turns a handle into its record, or null if the tween is gone. The generation test rejects a
    // slot that has since been given to another tween.
    static TweenRec* Find(const Tween& h) {
        TweenManager* m = Attached();
        if (!m || h.index_ >= m->count_) return nullptr;
        TweenRec& r = m->At(h.index_);
        return r.state == TweenRec::Alive && r.gen == h.gen_ ? &r : nullptr;
    }
    // Dereferences without a check, so call it just after Find returned a record, which shows that
    // a world exists.
    static TweenManager& Get() { return *Attached(); }

    // Takes a free slot or extends the pool. Records live in fixed chunks that don't move when the
    // pool grows, so a TweenRec reference held across a callback stays valid even if that callback
    // creates tweens.
    Tween Create(Kind kind, const Object* target, float duration) {
        uint32_t idx;
        if (!free_.empty()) {
            idx = free_.back();
            free_.pop_back();
        } else {
            idx = count_++;
            if (idx / kChunk >= chunks_.size()) chunks_.push_back(std::make_unique<TweenRec[]>(kChunk));
        }
        TweenRec& r = At(idx);
        r.Reset();
        r.state = TweenRec::Alive;
        r.kind = kind;
        r.duration = duration;
        r.target = target ? target->id() : ObjectId{};
        active_.push_back(idx);
        return Tween(idx, r.gen);
    }

    void OnAfterUpdate() override {
        // Frame time snapped to the world's tick so that durations end on the expected frame.
        double dt = std::round(double(W().deltaTime()) * World::kTicksPerSecond) / World::kTicksPerSecond;
        const size_t n = active_.size();  // tweens made during the pass wait for the next one
        // Loops by index because a callback that creates a tween appends to active_, which may
        // reallocate it and would invalidate iterators.
        for (size_t i = 0; i < n; ++i) {
            TweenRec& r = At(active_[i]);
            // A callback run earlier in the same pass may have killed or paused this tween.
            if (r.state != TweenRec::Alive || !r.playing) continue;
            Advance(r, dt);
        }
        Compact();
    }

    // Bumping gen makes all handles stale at once. The callbacks are kept until Compact, since
    // this may be running inside one of them and destroying a std::function during its own call is
    // undefined.
    void Kill(TweenRec& r) {
        if (r.state != TweenRec::Alive) return;
        r.state = TweenRec::Dead;
        r.playing = false;
        ++r.gen;
        ++r.stamp;
    }

    // A null target or owner counts as alive, because it means none was set. Check this before
    // starting or applying a transform tween, as both dereference the resolved target.
    bool TargetsAlive(const TweenRec& r) const {
        return (r.target.IsNull() || ResolveObject(r.target)) && (r.owner.IsNull() || ResolveObject(r.owner));
    }

    // Captures the start value and derives the change from it. This is put off until the first
    // pass after the delay, so the tween begins from wherever the target is by then, and relative
    // offsets are measured from there.
    void Startup(TweenRec& r) {
        r.started = true;
        Transform* tf = r.kind == Kind::Value ? nullptr : TransformOf(r);
        Vec3 cur;
        switch (r.kind) {
            case Kind::Move:
            case Kind::Jump:
            case Kind::Path: cur = tf->position(); break;
            case Kind::MoveLocal:
            case Kind::JumpLocal: cur = tf->localPosition(); break;
            // The single y value sits in slot 0 to match dims = 1 and the end value stored by the
            // factory.
            case Kind::MoveLocalY: cur = {tf->localPosition().y, 0, 0}; break;
            case Kind::Rotate: cur = tf->eulerAngles(); break;
            case Kind::RotateLocal: cur = tf->localEulerAngles(); break;
            case Kind::Scale: cur = tf->localScale(); break;
            case Kind::Value: break;
        }
        if (r.kind == Kind::Value) r.get(r.from);
        else Put(r.from, cur);
        for (int i = 0; i < r.dims; ++i) {
            float end = r.relative ? r.from[i] + r.endRaw[i] : r.endRaw[i];
            r.change[i] = end - r.from[i];
        }
        if (r.kind == Kind::Rotate || r.kind == Kind::RotateLocal) {
            switch (r.rotMode) {
                // Euler angles may be read back in another turn than the one requested, so each
                // axis is folded to its shorter way.
                case RotateMode::Fast:
                    for (int i = 0; i < 3; ++i) r.change[i] = Wrap180(r.change[i]);
                    break;
                case RotateMode::FastBeyond360: break;
                case RotateMode::WorldAxisAdd:
                case RotateMode::LocalAxisAdd:
                    // Additive modes take the given angles as the change itself, whatever the
                    // current rotation or the relative flag.
                    for (int i = 0; i < 3; ++i) r.change[i] = r.endRaw[i];
                    r.applied = {};
                    break;
            }
        }
        if (r.kind == Kind::Path) {
            // Fills the placeholder that the factory put in front of the waypoints. It must happen
            // before the lengths are summed, since the first segment starts here.
            r.path.front() = cur;
            if (r.relative)
                for (size_t i = 1; i < r.path.size(); ++i) r.path[i] += cur;
            r.pathCum.resize(r.path.size());
            r.pathCum[0] = 0;
            for (size_t i = 1; i < r.path.size(); ++i)
                r.pathCum[i] = r.pathCum[i - 1] + Vec3::Distance(r.path[i - 1], r.path[i]);
        }
    }

    // Sets the value at progress t of the given cycle.
    void Apply(TweenRec& r, int cycle, float t) {
        // Yoyo runs odd cycles with time reversed before easing, so the way back mirrors the way
        // out: at t = 0.25 of cycle 1 the curve is read at 0.75.
        bool backwards = r.loopType == LoopType::Yoyo && (cycle & 1);
        float e = EaseValue(r.ease, backwards ? 1 - t : t, r.easeParams);
        // Incremental adds whole cycles to the eased progress. From 0 with a change of 10, cycle 2
        // at e = 0.5 gives s = 2.5 and the value 25.
        float s = (r.loopType == LoopType::Incremental ? float(cycle) : 0.0f) + e;
        if (r.kind == Kind::Value) {
            float v[4];
            for (int i = 0; i < r.dims; ++i) v[i] = r.from[i] + r.change[i] * s;
            r.set(v);
            return;
        }
        Transform* tf = TransformOf(r);
        Vec3 from = V3(r.from), change = V3(r.change);
        switch (r.kind) {
            case Kind::Move: tf->SetPosition(from + change * s); break;
            case Kind::MoveLocal: tf->SetLocalPosition(from + change * s); break;
            case Kind::MoveLocalY: {
                // Reads the position afresh in each pass so that x and z changed by other code are
                // kept.
                Vec3 p = tf->localPosition();
                p.y = r.from[0] + r.change[0] * s;
                tf->SetLocalPosition(p);
                break;
            }
            case Kind::Jump:
            case Kind::JumpLocal: {
                // The fraction u runs from 0 to 1 within each hop, and 4u(1 - u) is a parabola
                // peaking at 1. With two jumps, e = 0.25 gives hops = 0.5, so y is raised by the
                // full jumpPower; at e = 1 u is 0 and the tween lands exactly on its end. Using
                // floor keeps u in range even when an ease goes below 0.
                float hops = float(std::max(1, r.numJumps)) * e;
                float u = hops - std::floor(hops);
                Vec3 p = from + change * s;
                p.y += r.jumpPower * 4 * u * (1 - u);
                if (r.kind == Kind::Jump) tf->SetPosition(p);
                else tf->SetLocalPosition(p);
                break;
            }
            case Kind::Rotate:
            case Kind::RotateLocal:
                if (r.rotMode == RotateMode::Fast || r.rotMode == RotateMode::FastBeyond360) {
                    Quat q = Quat::Euler(from + change * s);
                    if (r.kind == Kind::Rotate) tf->SetRotation(q);
                    else tf->SetLocalRotation(q);
                } else {
                    // Additive: only the step since the last pass is applied, so tweens on one target add up.
                    Vec3 a = change * s;
                    // With 90 degrees in total and 30 already applied, s = 0.5 gives a = 45 and a
                    // step of 15. When a cycle starts over, the step turns negative and takes the
                    // rotation back.
                    Quat step = Quat::Euler(a - r.applied);
                    r.applied = a;
                    // Multiplying on the right turns about the object's own axes, on the left
                    // about the world's. The mode decides this, not whether the tween came from
                    // Rotate or RotateLocal. Normalizing stops rounding errors from building up
                    // over many passes.
                    if (r.rotMode == RotateMode::LocalAxisAdd) tf->SetLocalRotation(Normalized(tf->localRotation() * step));
                    else tf->SetRotation(Normalized(step * tf->rotation()));
                }
                break;
            case Kind::Scale: tf->SetLocalScale(from + change * s); break;
            case Kind::Path: {
                // A path is not built from from and change, so incremental cycles move the whole
                // path by its start-to-end offset times the cycle.
                Vec3 shift = r.loopType == LoopType::Incremental ? (r.path.back() - r.path.front()) * float(cycle) : Vec3{};
                tf->SetPosition(PathPoint(r, e) + shift);
                break;
            }
            case Kind::Value: break;
        }
    }

    // Finds the point at a fraction e of the total length. With segments of 3 and 1 units, pathCum
    // is {0, 3, 4}; e = 0.875 gives d = 3.5, which falls in the second segment at f = 0.5. Eases
    // that overshoot are clamped, so the object stays on the path.
    static Vec3 PathPoint(const TweenRec& r, float e) {
        float total = r.pathCum.back();
        // All points coincide, so there is no length to divide by.
        if (total <= 0) return r.path.back();
        float d = std::clamp(e, 0.0f, 1.0f) * total;
        size_t i = 1;
        while (i + 1 < r.path.size() && r.pathCum[i] < d) ++i;
        float seg = r.pathCum[i] - r.pathCum[i - 1];
        // Repeated waypoints make a segment of zero length; it counts as passed.
        float f = seg > 0 ? (d - r.pathCum[i - 1]) / seg : 1.0f;
        return Vec3::Lerp(r.path[i - 1], r.path[i], std::clamp(f, 0.0f, 1.0f));
    }

    // True when a callback left the record as it was.
    static bool Unchanged(const TweenRec& r, uint32_t gen, uint32_t stamp) {
        return r.state == TweenRec::Alive && r.gen == gen && r.stamp == stamp;
    }

    // Moves one tween on by dt seconds: delay, start, finished cycles, then the position within
    // the running cycle. Any callback may change the record, so after onStep the state is checked
    // again before going on.
    void Advance(TweenRec& r, double dt) {
        if (!TargetsAlive(r)) {
            Kill(r);
            return;
        }
        if (!r.delayDone) {
            r.delayElapsed += dt;
            if (r.delayElapsed < double(r.delay) - kEps) return;
            // Time beyond the delay counts towards the tween. With a delay of 0.05 s and steps of
            // 1/30 s, the second pass reaches 0.0667 s and hands about 0.0167 s on.
            dt = std::max(0.0, r.delayElapsed - double(r.delay));
            r.delayDone = true;
        }
        if (!r.started) Startup(r);
        // Without a length there is no progress to compute, and dividing by it must be avoided.
        // Even an endless tween ends here.
        if (r.duration <= 0) {
            Finish(r);
            return;
        }
        const double dur = r.duration;
        const uint32_t gen = r.gen;
        r.pos += dt;
        // One long frame can close several cycles. With a duration of 0.1 s and dt = 0.25 s, two
        // cycles close and pos is left at 0.05, half way through the third.
        for (int guard = 0; r.pos >= dur - kEps; ++guard) {
            // The last cycle is left to Finish, which applies the end value and runs the
            // callbacks, so it isn't counted here.
            if (r.loops >= 0 && r.completedLoops + 1 >= r.loops) {
                Finish(r);
                return;
            }
            // Writes the cycle's exact end value first, so that onStep sees it rather than the
            // value of the previous pass.
            Apply(r, r.completedLoops, 1.0f);
            ++r.completedLoops;
            // The tolerance can close a cycle slightly early, which would make the remainder
            // negative.
            r.pos = std::max(0.0, r.pos - dur);
            if (r.onStep) {
                uint32_t stamp = r.stamp;
                r.onStep();
                // If the callback restarted, completed or killed the tween, the position worked
                // out here is outdated. If it only paused the tween, pos already holds the
                // remainder from which it resumes.
                if (!Unchanged(r, gen, stamp) || !r.playing) return;
                // The callback may have destroyed the target, which the next Apply would
                // dereference.
                if (!TargetsAlive(r)) {
                    Kill(r);
                    return;
                }
            }
            // Drops the whole cycles still left in pos; they are neither counted nor reported
            // through onStep.
            if (guard >= kMaxCyclesPerPass) r.pos = std::fmod(r.pos, dur);
        }
        Apply(r, r.completedLoops, float(r.pos / dur));
        if (r.onUpdate) r.onUpdate();
    }

    // Jumps to the end of the last cycle (the running one with endless loops) and reports completion.
    void Finish(TweenRec& r) {
        // Completing by hand can come during the delay or before the first pass, so the start
        // value may still have to be captured.
        if (!r.delayDone) r.delayDone = true;
        if (!r.started) Startup(r);
        // With 3 loops the last cycle is index 2 and the count ends at 3, even when completed
        // early; the cycles jumped over get no onStep of their own. A yoyo tween with an even
        // number of loops therefore ends at its start value.
        int last = r.loops < 0 ? r.completedLoops : std::max(r.loops, 1) - 1;
        Apply(r, last, 1.0f);
        r.completedLoops = last + 1;
        r.pos = r.duration;
        r.complete = true;
        r.playing = false;
        // All state is final before the callbacks run, so they see a completed tween and a nested
        // Complete() returns at once. The new stamp also tells an Advance further up the stack, if
        // onStep led here, to stop.
        const uint32_t gen = r.gen, stamp = ++r.stamp;
        if (r.onStep) {
            r.onStep();
            if (!Unchanged(r, gen, stamp)) return;
        }
        if (r.onComplete) {
            r.onComplete();
            // A restart from onComplete changes the stamp, so the tween isn't auto-killed below
            // and can loop that way.
            if (!Unchanged(r, gen, stamp)) return;
        }
        if (r.autoKill) Kill(r);
    }

    void Complete(TweenRec& r) {
        if (r.complete) return;
        if (!TargetsAlive(r)) {
            Kill(r);
            return;
        }
        Finish(r);
    }

    void Restart(TweenRec& r) {
        if (!TargetsAlive(r)) {
            Kill(r);
            return;
        }
        // Puts the start value back at once rather than in the next pass. A tween that hasn't
        // started has no captured value yet and has changed nothing.
        if (r.started) Apply(r, 0, 0.0f);
        r.completedLoops = 0;
        r.pos = 0;
        r.complete = false;
        r.playing = true;
        r.delayElapsed = 0;
        r.delayDone = r.delay <= 0;
        ++r.stamp;
    }

    // Visits the tweens that were alive when the call began and still are when reached. Like the
    // pass, it loops by index because f may run callbacks that append to active_.
    template <class F>
    void ForEachAlive(F&& f) {
        const size_t n = active_.size();
        for (size_t i = 0; i < n; ++i) {
            TweenRec& r = At(active_[i]);
            if (r.state == TweenRec::Alive) f(r);
        }
    }

private:
    static constexpr uint32_t kChunk = 256;

    TweenRec& At(uint32_t idx) { return chunks_[idx / kChunk][idx % kChunk]; }

    // The cast holds because transform tweens are created with a game object as target. The target
    // must still be alive.
    static Transform* TransformOf(const TweenRec& r) { return static_cast<GameObject*>(ResolveObject(r.target))->transform(); }

    void Attach() {
        // Records of an earlier world are dropped without callbacks.
        for (uint32_t i = 0; i < count_; ++i) {
            TweenRec& r = At(i);
            if (r.state != TweenRec::Free) {
                // Dead records had gen raised when they were killed; live ones need it here so
                // that handles from the earlier world stop matching.
                if (r.state == TweenRec::Alive) ++r.gen;
                r.state = TweenRec::Free;
                r.ReleaseCallbacks();
            }
        }
        active_.clear();
        free_.clear();
        // Pushed in reverse so that the lowest index is handed out first.
        for (uint32_t i = count_; i-- > 0;) free_.push_back(i);
        W().AddSystem(this);
        // Prototypes die with their world: a dead sentinel tells that the world was replaced.
        sentinel_ = W().CreatePrototype("TweenPass");
    }

    // Frees killed slots and closes the gaps while keeping creation order, which is also update
    // order. Slots are freed here, after the pass, so an index in active_ can't be reused while
    // the pass still walks the list.
    void Compact() {
        size_t keep = 0;
        for (size_t i = 0; i < active_.size(); ++i) {
            uint32_t idx = active_[i];
            TweenRec& r = At(idx);
            if (r.state == TweenRec::Dead) {
                r.ReleaseCallbacks();
                r.state = TweenRec::Free;
                free_.push_back(idx);
            } else {
                active_[keep++] = idx;
            }
        }
        active_.resize(keep);
    }

    std::vector<std::unique_ptr<TweenRec[]>> chunks_;
    uint32_t count_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // creation order
    Ref<GameObject> sentinel_;
};

// ---------------------------------------------------------------- handle

bool Tween::IsActive() const { return TweenManager::Find(*this) != nullptr; }

// The delay isn't looked at, so a waiting tween counts as playing.
bool Tween::IsPlaying() const {
    TweenRec* r = TweenManager::Find(*this);
    return r && r->playing && !r->complete;
}

bool Tween::IsComplete() const {
    TweenRec* r = TweenManager::Find(*this);
    return r && r->complete;
}

int Tween::CompletedLoops() const {
    TweenRec* r = TweenManager::Find(*this);
    return r ? r->completedLoops : 0;
}

float Tween::Duration() const {
    TweenRec* r = TweenManager::Find(*this);
    return r ? r->duration : 0;
}

Tween Tween::SetEase(Ease e, EaseParams params) const {
    if (TweenRec* r = TweenManager::Find(*this)) {
        r->ease = e;
        r->easeParams = params;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenRec* r = TweenManager::Find(*this)) {
        // Any negative count becomes -1, endless, and 0 becomes 1, since a tween runs at least one
        // cycle.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    TweenRec* r = TweenManager::Find(*this);
    // Ignored once the start value is captured, because the delay comes before that moment.
    if (r && !r->started) {
        r->delay = std::max(0.0f, seconds);
        r->delayElapsed = 0;
        r->delayDone = r->delay <= 0;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    TweenRec* r = TweenManager::Find(*this);
    if (r && !r->started) r->relative = relative;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (TweenRec* r = TweenManager::Find(*this)) r->autoKill = autoKill;
    return *this;
}

Tween Tween::SetOwner(const Object* owner) const {
    if (TweenRec* r = TweenManager::Find(*this)) r->owner = owner ? owner->id() : ObjectId{};
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    if (TweenRec* r = TweenManager::Find(*this)) r->onComplete = std::move(fn);
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> fn) const {
    if (TweenRec* r = TweenManager::Find(*this)) r->onStep = std::move(fn);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (TweenRec* r = TweenManager::Find(*this)) r->onUpdate = std::move(fn);
    return *this;
}

void Tween::Play() const {
    TweenRec* r = TweenManager::Find(*this);
    // A completed tween has pos at its duration, so letting it play would finish it again in the
    // next pass and repeat its callbacks.
    if (r && !r->complete) r->playing = true;
}

void Tween::Pause() const {
    if (TweenRec* r = TweenManager::Find(*this)) r->playing = false;
}

void Tween::Restart() const {
    if (TweenRec* r = TweenManager::Find(*this)) TweenManager::Get().Restart(*r);
}

void Tween::Complete() const {
    if (TweenRec* r = TweenManager::Find(*this)) TweenManager::Get().Complete(*r);
}

void Tween::Kill(bool complete) const {
    if (complete) Complete();
    // Looked up again because completing may have auto-killed the tween or run callbacks that did.
    if (TweenRec* r = TweenManager::Find(*this)) TweenManager::Get().Kill(*r);
}

// ---------------------------------------------------------------- factories

namespace {

// Shared by the transform factories. On failure it returns an empty handle, on which chained
// settings have no effect. The current value isn't read yet, so SetRelative and SetDelay can still
// follow.
Tween MakeTransformTween(Kind kind, Transform* t, Vec3 end, float duration) {
    TweenManager* m = TweenManager::Attached();
    if (!m || !t || !t->gameObject()->IsAlive()) {
        Log::Error("Tweens: no live transform to tween");
        return {};
    }
    Tween h = m->Create(kind, t->gameObject(), duration);
    TweenRec* r = TweenManager::Find(h);
    Put(r->endRaw, end);
    r->dims = kind == Kind::MoveLocalY ? 1 : 3;
    return h;
}

// Shared by the To overloads, which wrap typed accessors into ones working on dims floats (1 to
// 4). end is copied, so it only has to last for the call.
Tween MakeValueTween(const Object* target, int dims, const float* end, float duration, std::function<void(float*)> get,
                     std::function<void(const float*)> set) {
    TweenManager* m = TweenManager::Attached();
    if (!m) return {};
    Tween h = m->Create(Kind::Value, target, duration);
    TweenRec* r = TweenManager::Find(h);
    r->dims = dims;
    std::copy(end, end + dims, r->endRaw);
    r->get = std::move(get);
    r->set = std::move(set);
    return h;
}

// Returns true when an accessor is missing. Test the caller's functions before wrapping them: a
// lambda around an empty std::function makes a non-empty one, which would throw when called.
bool MissingAccessor(bool ok) {
    if (!ok) Log::Error("Tweens::To: a getter and a setter are needed");
    return !ok;
}

}  // namespace

namespace Tweens {

Tween Move(Transform* t, Vec3 to, float duration) { return MakeTransformTween(Kind::Move, t, to, duration); }
Tween MoveLocal(Transform* t, Vec3 to, float duration) { return MakeTransformTween(Kind::MoveLocal, t, to, duration); }
Tween MoveLocalY(Transform* t, float to, float duration) { return MakeTransformTween(Kind::MoveLocalY, t, {to, 0, 0}, duration); }

Tween Jump(Transform* t, Vec3 to, float jumpPower, int numJumps, float duration) {
    Tween h = MakeTransformTween(Kind::Jump, t, to, duration);
    if (TweenRec* r = TweenManager::Find(h)) {
        r->jumpPower = jumpPower;
        r->numJumps = std::max(1, numJumps);
    }
    return h;
}

Tween JumpLocal(Transform* t, Vec3 to, float jumpPower, int numJumps, float duration) {
    Tween h = MakeTransformTween(Kind::JumpLocal, t, to, duration);
    if (TweenRec* r = TweenManager::Find(h)) {
        r->jumpPower = jumpPower;
        r->numJumps = std::max(1, numJumps);
    }
    return h;
}

Tween Rotate(Transform* t, Vec3 euler, float duration, RotateMode mode) {
    Tween h = MakeTransformTween(Kind::Rotate, t, euler, duration);
    if (TweenRec* r = TweenManager::Find(h)) r->rotMode = mode;
    return h;
}

Tween RotateLocal(Transform* t, Vec3 euler, float duration, RotateMode mode) {
    Tween h = MakeTransformTween(Kind::RotateLocal, t, euler, duration);
    if (TweenRec* r = TweenManager::Find(h)) r->rotMode = mode;
    return h;
}

Tween Scale(Transform* t, Vec3 to, float duration) { return MakeTransformTween(Kind::Scale, t, to, duration); }
Tween Scale(Transform* t, float to, float duration) { return MakeTransformTween(Kind::Scale, t, {to, to, to}, duration); }

Tween Path(Transform* t, const std::vector<Vec3>& points, float duration) {
    if (points.empty()) {
        Log::Error("Tweens::Path: no points");
        return {};
    }
    Tween h = MakeTransformTween(Kind::Path, t, points.back(), duration);
    if (TweenRec* r = TweenManager::Find(h)) {
        // Takes the first slot so that indices line up with pathCum; at least one waypoint
        // follows, so a path has two points or more.
        r->path.push_back({});  // the start, taken when the tween starts
        r->path.insert(r->path.end(), points.begin(), points.end());
    }
    return h;
}

Tween To(const Object* target, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    if (MissingAccessor(get && set)) return {};
    return MakeValueTween(
        target, 1, &end, duration, [g = std::move(get)](float* v) { v[0] = g(); },
        [s = std::move(set)](const float* v) { s(v[0]); });
}

Tween To(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    if (MissingAccessor(get && set)) return {};
    float e[2] = {end.x, end.y};
    return MakeValueTween(
        target, 2, e, duration,
        [g = std::move(get)](float* v) {
            Vec2 x = g();
            v[0] = x.x;
            v[1] = x.y;
        },
        [s = std::move(set)](const float* v) { s({v[0], v[1]}); });
}

Tween To(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    if (MissingAccessor(get && set)) return {};
    float e[3] = {end.x, end.y, end.z};
    return MakeValueTween(
        target, 3, e, duration, [g = std::move(get)](float* v) { Put(v, g()); },
        [s = std::move(set)](const float* v) { s(V3(v)); });
}

// Blends the four channels separately, alpha included.
Tween To(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    if (MissingAccessor(get && set)) return {};
    float e[4] = {end.r, end.g, end.b, end.a};
    return MakeValueTween(
        target, 4, e, duration,
        [g = std::move(get)](float* v) {
            Color c = g();
            v[0] = c.r;
            v[1] = c.g;
            v[2] = c.b;
            v[3] = c.a;
        },
        [s = std::move(set)](const float* v) { s({v[0], v[1], v[2], v[3]}); });
}

int Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Attached();
    if (!m || !target) return 0;
    ObjectId id = target->id();
    int n = 0;
    m->ForEachAlive([&](TweenRec& r) {
        if (!(r.target == id)) return;
        if (complete) m->Complete(r);
        // Still needed after completing, because with auto-kill off the tween stays alive. If it
        // was already killed, this does nothing, yet it is counted.
        m->Kill(r);
        ++n;
    });
    return n;
}

int Kill(Transform* t, bool complete) { return t ? Kill(t->gameObject(), complete) : 0; }

int CountOf(const Object* target) {
    TweenManager* m = TweenManager::Attached();
    if (!m || !target) return 0;
    int n = 0;
    m->ForEachAlive([&](TweenRec& r) { n += r.target == target->id(); });
    return n;
}

int ActiveCount() {
    TweenManager* m = TweenManager::Attached();
    if (!m) return 0;
    int n = 0;
    m->ForEachAlive([&](TweenRec&) { ++n; });
    return n;
}

void KillAll() {
    if (TweenManager* m = TweenManager::Attached()) m->ForEachAlive([&](TweenRec& r) { m->Kill(r); });
}

}  // namespace Tweens

// The numbers repeat the RotateMode values by hand, so a mode added to the enum has to be added
// here too.
TARVO_REGISTER(RegisterRotateMode) {
    RegisterEnum<RotateMode>("RotateMode", {{"Fast", 0}, {"FastBeyond360", 1}, {"WorldAxisAdd", 2}, {"LocalAxisAdd", 3}});
}

}  // namespace eng
