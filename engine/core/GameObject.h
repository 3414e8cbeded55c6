#pragma once
// Scene objects: a name, an own active flag, a layer, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Component;
class GameObject;
class World;
struct TypeInfo;

// Position, rotation and scale relative to a parent; part of its game object.
class Transform {
public:
    explicit Transform(GameObject* owner) : go_(owner) {}
    GameObject* gameObject() const { return go_; }

    Vec3 localPosition() const { return localPos_; }
    void SetLocalPosition(Vec3 p) {
        localPos_ = p;
        PoseChanged();
    }
    Quat localRotation() const { return localRot_; }
    void SetLocalRotation(Quat q) {
        localRot_ = q;
        PoseChanged();
    }
    // Euler degrees, read back normalised into [0, 360).
    Vec3 localEulerAngles() const { return localRot_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        PoseChanged();
    }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 lossyScale() const;
    Vec3 right() const { return rotation().Rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().Rotate({0, 1, 0}); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const;
    // Reparents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Child by name or by a "A/B/C" path, including inactive children.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Moves on whenever any transform's local position, rotation, scale or parent changes: what is
    // derived from world poses stays valid while it does not.
    static uint64_t poseEpoch() { return poseEpoch_; }
    // The epoch of the last change of this transform or of one of its parents: the world pose is the
    // same as at any epoch at or after it.
    uint64_t chainPoseStamp() const;

private:
    friend class GameObject;
    friend class World;
    void PoseChanged() { poseStamp_ = ++poseEpoch_; }
    static inline uint64_t poseEpoch_ = 1;
    uint64_t poseStamp_ = 0;
    GameObject* go_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
};

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // "Root/Child/Leaf" from the outermost parent.
    std::string Path() const;
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return chainActive() && !destroying_; }
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer & 31; }
    // Part of the running world (false for prefab prototypes held by the resource cache).
    bool inWorld() const { return world_ != nullptr; }
    World* world() const { return world_; }
    // Changes whenever any object gains a component, changes parent or an active flag: caches of
    // what lies up or down a hierarchy compare it with the value they were built at.
    static uint64_t structureEpoch() { return hierarchyEpoch_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Own object first, then parents outwards.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_.parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // Depth-first, own object first, in hierarchy order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (GameObject* ch : transform_.children_)
            if (includeInactive || ch->activeSelf_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> v;
        GetComponentsInChildren(v, includeInactive);
        return v.empty() ? nullptr : v.front();
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    GameObject(World* world, std::string name);
    void AttachComponent(std::unique_ptr<Component> c);
    // Own flag and every parent's, cached until any object's flag or parent changes.
    bool chainActive() const { return activeEpoch_ == hierarchyEpoch_ ? chainActive_ : RefreshChainActive(); }
    bool RefreshChainActive() const;
    // Called after any change of an active flag or a parent link.
    static void HierarchyChanged() { ++hierarchyEpoch_; }
    static inline uint64_t hierarchyEpoch_ = 1;

    std::string name_;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    World* world_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroying_ = false;
    mutable bool chainActive_ = false;
    mutable uint64_t activeEpoch_ = 0;
};

inline uint64_t Transform::chainPoseStamp() const {
    uint64_t s = poseStamp_;
    for (const GameObject* p = parent_; p; p = p->transform_.parent_)
        if (p->transform_.poseStamp_ > s) s = p->transform_.poseStamp_;
    return s;
}

}  // namespace eng
