#pragma once
// Behaviour attached to a game object, with the lifecycle hooks the frame loop calls.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {

struct Collision2D;
class Collider2D;
class LoadContext;
class Routine;
struct TypeInfo;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const { return go_->transform(); }
    const std::string& name() const { return go_->name(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && go_->activeInHierarchy(); }
    // Registered type, when the component was made through the type registry or registered.
    const TypeInfo* typeInfo() const;
    std::string_view TypeName() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override Update, LateUpdate or FixedUpdate is left out of that pass
    // after its first call.
    virtual void Update() { idleHooks_ |= kIdleUpdate; }
    virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
    virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Load-time checks of a component placed by a level or scene asset, run once its references are
    // resolved: each problem is reported with ctx.Error (set ctx.field to the field concerned).
    virtual void Validate(LoadContext& ctx) const {}

    // Physics notifications, delivered after the step to every component of the receiving object
    // (a component whose type leaves one empty is not called for it again).
    virtual void OnCollisionEnter2D(const Collision2D&) { idleContactHooks_ |= kCollisionEnterHook; }
    virtual void OnCollisionStay2D(const Collision2D&) { idleContactHooks_ |= kCollisionStayHook; }
    virtual void OnCollisionExit2D(const Collision2D&) { idleContactHooks_ |= kCollisionExitHook; }
    virtual void OnTriggerEnter2D(Collider2D*) { idleContactHooks_ |= kTriggerEnterHook; }
    virtual void OnTriggerStay2D(Collider2D*) { idleContactHooks_ |= kTriggerStayHook; }
    virtual void OnTriggerExit2D(Collider2D*) { idleContactHooks_ |= kTriggerExitHook; }
    enum ContactHook : uint8_t {
        kTriggerEnterHook = 1, kTriggerStayHook = 2, kTriggerExitHook = 4,
        kCollisionEnterHook = 8, kCollisionStayHook = 16, kCollisionExitHook = 32
    };
    // Whether this component's type was seen to leave the notification empty.
    bool LeavesContactHookEmpty(ContactHook h) const { return (idleContactHooks_ & h) != 0; }
    // Primary pointer on this object's colliders.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDrag() {}

    // Named delayed calls in scaled game time. They keep running while the component is disabled or
    // its object inactive, and are dropped when the component is destroyed.
    void Invoke(std::string_view name, double delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, double delay, double period, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Waiting routines; stopped when the object is deactivated or destroyed (not when only disabled).
    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(RoutineHandle h);
    void StopAllCoroutines();

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    // Bit 1 << pass of the world's hook passes (Update, LateUpdate, FixedUpdate).
    static constexpr uint8_t kIdleUpdate = 1, kIdleLateUpdate = 2, kIdleFixedUpdate = 4;
    GameObject* go_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered without a matching OnDisable
    uint8_t idleHooks_ = 0;       // kIdle* bits: the per-frame hooks this type leaves empty
    uint8_t idleContactHooks_ = 0;  // ContactHook bits: the physics notifications this type leaves empty
    // Same bits: the passes that found the component ineligible (disabled, not started, inactive) and
    // the passes whose list (or pending merge) holds it.
    uint8_t parkedHooks_ = 0;
    uint8_t inHookLists_ = 0;
    uint64_t hookSeq_ = 0;  // creation order in the world's hook lists
};

}  // namespace eng
