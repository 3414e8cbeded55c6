/*
 * Links objects into a tree, derives world poses by walking up it, and works out which objects are
 * active. No world pose is stored: queries recompute it from local values, while the world-space
 * setters convert their input into the parent's space and stamp the change. The active state is
 * cached against a shared epoch that flag, parent and component changes advance. Flag and parent
 * changes are then passed to the world with the active state before and after.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

// ---- Transform ----

Transform* Transform::parent() const { return parent_ ? parent_->transform() : nullptr; }

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotation: 2 under a parent of 3 gives 6. With rotated
    // children of unevenly scaled parents this is only an approximation.
    for (GameObject* p = parent_; p; p = p->transform_.parent_) s = Vec3::Scale(s, p->transform_.localScale_);
    return s;
}

Quat Transform::rotation() const {
    Quat q = localRot_;
    // The parent goes on the left because the right-hand factor of a product is applied first.
    for (GameObject* p = parent_; p; p = p->transform_.parent_) q = p->transform_.localRot_ * q;
    return q;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move. Without rotation, scale 2 and position 5 on x turn local 1
    // into 7; the parent then does the same to that result.
    Vec3 p = localPos_ + localRot_.Rotate(Vec3::Scale(localScale_, local));
    return parent_ ? parent_->transform_.TransformPoint(p) : p;
}

Vec3 Transform::position() const { return parent_ ? parent_->transform_.TransformPoint(localPos_) : localPos_; }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The outermost parent is undone first, then the steps here in reverse: 7 becomes (7 - 5) / 2
    // = 1. An axis with scale 0 has no inverse and yields 0.
    Vec3 p = parent_ ? parent_->transform_.InverseTransformPoint(world) : world;
    p = localRot_.Inverse().Rotate(p - localPos_);
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

void Transform::SetPosition(Vec3 p) {
    localPos_ = parent_ ? parent_->transform_.InverseTransformPoint(p) : p;
    PoseChanged();
}

void Transform::SetRotation(Quat q) {
    localRot_ = parent_ ? parent_->transform_.rotation().Inverse() * q : q;
    PoseChanged();
}

Transform* Transform::GetChild(size_t i) const { return i < children_.size() ? children_[i]->transform() : nullptr; }

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->transform_.children_ : (go_->world_ ? go_->world_->roots() : children_);
    auto it = std::find(list.begin(), list.end(), go_);
    return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<GameObject*>* list = nullptr;
    if (parent_) list = &parent_->transform_.children_;
    else if (go_->world_) list = &go_->world_->roots_;
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), go_);
    if (it == list->end()) return;
    list->erase(it);
    // Clamped after the removal, so size() is the last valid slot: with three siblings, a huge
    // index becomes 2 and appends.
    index = std::clamp(index, 0, int(list->size()));
    list->insert(list->begin() + index, go_);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no backtracking: with two children "A",
        // "A/B" searches only the first. An empty path returns this transform.
        for (GameObject* c : cur->children_)
            if (c->name() == part) {
                next = c->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == parent_) return;
    if (np && newParent->IsChildOf(this)) return;  // would make a cycle
    // Active state and world pose derive from the parent chain, so they must be read before any
    // link changes.
    bool wasActive = go_->activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    World* w = go_->world_;
    if (parent_) {
        auto& v = parent_->transform_.children_;
        v.erase(std::remove(v.begin(), v.end(), go_), v.end());
    } else if (w) {
        auto& v = w->roots_;
        v.erase(std::remove(v.begin(), v.end(), go_), v.end());
    }
    parent_ = np;
    PoseChanged();
    // Invalidates the cached active states, so that activeInHierarchy() at the end sees the new
    // parent.
    GameObject::HierarchyChanged();
    if (np) np->transform_.children_.push_back(go_);
    else if (w) w->roots_.push_back(go_);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Local scale is the old world scale over the parent's: 6 under a parent of 2 gives 3. A
        // zero parent axis keeps the world value instead of dividing.
        Vec3 ps = np ? newParent->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        PoseChanged();
    }
    if (w && go_->inWorld()) w->ActivateTree(go_, wasActive, go_->activeInHierarchy());
}

// ---- GameObject ----

GameObject::GameObject(World* world, std::string name) : name_(std::move(name)), world_(world) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    std::string p = name_;
    for (GameObject* g = transform_.parent_; g; g = g->transform_.parent_) p = g->name_ + "/" + p;
    return p;
}

bool GameObject::RefreshChainActive() const {
    const GameObject* p = transform_.parent_;
    // Asking the parent refreshes its own cache too, so one call brings the whole stale part of
    // the chain up to date.
    chainActive_ = activeSelf_ && (!p || p->chainActive());
    activeEpoch_ = hierarchyEpoch_;
    return chainActive_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag flips, because the world is given both states.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    HierarchyChanged();
    if (world_) world_->ActivateTree(this, was, activeInHierarchy());
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    raw->type_ = &type;
    AttachComponent(std::move(c));
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->go_ = this;
    // Already set when the component came from a TypeInfo; otherwise it is looked up by the
    // dynamic C++ type.
    if (!raw->type_) raw->type_ = TypeRegistry::Get().FindByCpp(typeid(*raw));
    components_.push_back(std::move(c));
    HierarchyChanged();
    if (world_) {
        world_->RegisterComponent(raw);
        if (activeInHierarchy()) {
            raw->awoken_ = true;
            raw->Awake();
            // Awake() can run code that destroys or disables the component or deactivates the
            // object, so everything is checked again before enabling.
            if (raw->IsAlive() && raw->enabled_ && activeInHierarchy()) world_->EnableComponent(raw);
        }
    }
}

}  // namespace eng
