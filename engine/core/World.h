#pragma once
// The running world: scene objects, the frame loop, scaled time, delayed calls, routines and timers.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {

// Engine subsystems (physics, input, rendering, UI events) plug into the frame loop through this.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFixedStep(double /*dt*/) {}
    virtual void OnInput() {}
    // After the components' Update hooks, before delayed calls and routines.
    virtual void OnAfterUpdate() {}
    virtual void OnRender() {}
    // An object is being destroyed (before its components are torn down).
    virtual void OnObjectDestroyed(GameObject*) {}
    virtual void OnComponentDestroyed(Component*) {}
};

struct TimerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class World {
public:
    static constexpr int64_t kTicksPerSecond = 3000;  // exact for 30, 50 and 60 Hz steps

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // The world that is running; there is at most one.
    static World& Get();
    static bool Exists();

    // --- time ---
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? float(fixedDelta_) : deltaTime_; }
    double fixedDeltaTime() const { return fixedDelta_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 30; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Advances one frame of 1/targetFrameRate seconds of scaled game time.
    void Frame();

    // --- objects ---
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a template (from the world or a prefab prototype), with internal references remapped.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Destroyed after the current frame's late hooks (or after `delay` seconds).
    void Destroy(Object* o, double delay = 0);
    // Destroyed now: no hook of it runs afterwards. Memory is freed at the end of the frame.
    void DestroyImmediate(Object* o);
    void DontDestroyOnLoad(GameObject* go);
    // Destroys every object not marked to survive scene loads.
    void ClearScene();
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Active object by name or "A/B/C" path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    // Object by path, including inactive objects.
    GameObject* FindByPath(std::string_view path) const;
    template <class T>
    T* FindObjectOfType() const {
        for (ObjectId id : components_)
            if (auto* c = dynamic_cast<T*>(static_cast<Component*>(ResolveObject(id))))
                if (c->isActiveAndEnabled()) return c;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (ObjectId id : components_)
            if (auto* c = dynamic_cast<T*>(static_cast<Component*>(ResolveObject(id))))
                if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // Wakes (and enables) the components of a freshly built tree in execution order.
    void WakeTree(GameObject* root) { WakeTrees({root}); }
    // All creation steps of several trees, across the trees, in execution order.
    void WakeTrees(const std::vector<GameObject*>& roots);
    // Prototypes are objects outside the running scene (loaded prefabs): no hook of theirs runs.
    GameObject* CreatePrototype(std::string name, Transform* parent = nullptr);
    // Moves a prototype tree into the scene and wakes it.
    GameObject* Adopt(GameObject* prototypeRoot) {
        AdoptAll({prototypeRoot});
        return prototypeRoot;
    }
    // Moves several prototype trees into the scene as roots and wakes them together.
    void AdoptAll(const std::vector<GameObject*>& prototypeRoots);
    void DestroyPrototype(GameObject* prototypeRoot);
    // Deep copy that stays a prototype (used to place prefabs inside other assets).
    GameObject* InstantiatePrototype(const GameObject* original, Transform* prototypeParent);

    // --- timers (global, not tied to an object) ---
    TimerHandle Schedule(double delay, std::function<void()> fn);
    void Cancel(TimerHandle h);
    bool IsPending(TimerHandle h) const;

    // --- systems ---
    void AddSystem(WorldSystem* s);
    // Before every other system: a feeder of input whose events the others see in the same frame.
    void AddSystemFirst(WorldSystem* s);
    void RemoveSystem(WorldSystem* s);

    // Calls OnApplicationQuit on every live component.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    int exitCode() const { return exitCode_; }

    // Components in creation order (dead ids are skipped by users and compacted each frame).
    const std::vector<ObjectId>& componentIds() const { return components_; }
    size_t pendingCallCount() const { return calls_.size(); }
    size_t routineCount() const { return routines_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    struct Call {
        ObjectId owner;  // null for global timers
        std::string name;
        double period = -1;  // < 0: once
        uint64_t id = 0;
        std::function<void()> fn;
    };
    using CallKey = std::pair<double, uint64_t>;
    struct RoutineEntry {
        ObjectId owner;
        GameObject* ownerGo = nullptr;
        uint64_t id = 0;
        Routine::Handle h;
        double resumeAt = 0;
        uint64_t frameQueued = 0;
        bool dead = false;
    };

    void RegisterComponent(Component* c);
    static const std::vector<GameObject*>& ChildrenOf(GameObject* g);
    static void CollectSubtree(GameObject* root, std::vector<GameObject*>& out, bool activeOnly);
    // Removes g from its parent's child list (or from the roots).
    void DetachFromParent(GameObject* g);
    GameObject* CopyTree(const GameObject* original, Transform* parent, bool prototype);
    void ActivateTree(GameObject* go, bool wasActive, bool nowActive);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RunCalls();
    void ResumeRoutines(bool endOfFrame);
    void StepRoutine(RoutineEntry& r);
    void StopRoutinesOf(ObjectId owner);
    void StopRoutinesOfObject(GameObject* go);
    void ProcessDestroyQueue();
    uint64_t AddCall(ObjectId owner, std::string_view name, double delay, double period, std::function<void()> fn);
    void CancelCalls(ObjectId owner, std::string_view name, bool all);
    bool HasCall(ObjectId owner, std::string_view name, bool any) const;
    static uint64_t OwnerKey(ObjectId o) { return uint64_t(o.index) << 32 | o.gen; }
    // Drops the owner index entry of a call leaving calls_ (or, with `moved`, points it at a new key).
    void UnindexCall(ObjectId owner, CallKey key, const CallKey* moved = nullptr);
    // The per-frame hook passes: Update, LateUpdate, FixedUpdate.
    enum HookPass { kUpdatePass, kLatePass, kFixedPass, kHookPasses };
    template <class F>
    void ForEachComponent(HookPass pass, F&& f);
    // The component may have become enabled, started or active: back into the passes it was parked from.
    void UnparkHooks(Component* c);
    void MergePendingHooks(int pass);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> prototypes_;
    std::vector<GameObject*> roots_;
    std::vector<ObjectId> components_;
    // For each hook pass, the components in creation order less those found to leave the hook empty
    // and less those parked: found disabled, not started or in an inactive object, and not enabled,
    // started or activated since (those events bring them back, in creation order).
    struct HookEntry {
        ObjectId id;
        uint64_t seq = 0;  // creation order
    };
    std::vector<HookEntry> hookLists_[kHookPasses];
    // Unparked components waiting to be merged into their pass's list (visited in order meanwhile).
    std::vector<HookEntry> hookPending_[kHookPasses];
    uint64_t nextHookSeq_ = 1;
    bool hookListsStale_ = false;
    std::vector<ObjectId> startQueue_;
    std::vector<ObjectId> startBatch_;
    std::vector<std::pair<ObjectId, double>> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::map<CallKey, Call> calls_;
    // The keys of the pending calls of each owner: cancelling and asking never walk every call.
    std::unordered_multimap<uint64_t, CallKey> callsByOwner_;
    std::vector<RoutineEntry> routines_;
    std::vector<WorldSystem*> systems_;
    uint64_t nextCallSeq_ = 1;
    uint64_t nextRoutineId_ = 1;
    int64_t tick_ = 0;
    int64_t fixedTick_ = 0;
    double time_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    double fixedDelta_ = 0.02;
    float timeScale_ = 1;
    int targetFrameRate_ = 30;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool hierarchyDirty_ = false;
};

// Shorthands for the running world.
inline World& W() { return World::Get(); }
struct Time {
    static double time() { return World::Get().time(); }
    static float deltaTime() { return World::Get().deltaTime(); }
    static double fixedDeltaTime() { return World::Get().fixedDeltaTime(); }
    static uint64_t frameCount() { return World::Get().frameCount(); }
};

}  // namespace eng
