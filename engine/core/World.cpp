/*
 * Runs a scene: it owns the objects, calls component hooks, and steps time, delayed calls and
 * routines. Each frame advances an integer tick, runs queued Start hooks, then fixed steps,
 * Update, delayed calls, routines, LateUpdate and queued destruction. Objects and components are
 * mostly held across hooks by id and resolved again, since a hook may destroy them. Destruction
 * ends a thing's id at once but parks its memory in graveyards until the end of the frame.
 * Per-pass hook lists, sorted by creation number, leave out components that have nothing to run.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {
namespace {
World* g_world = nullptr;
// Due times are sums of doubles; a wait that ends on a frame's time must not slip to the next frame
// by a rounding error (a tick is 1/3000 s, far above this).
constexpr double kDueSlack = 1e-9;

// The subtree of root in hierarchy order (pre-order); with activeOnly, inactive descendants and
// everything under them are left out (the root itself is always included).
void CollectTree(GameObject* root, std::vector<GameObject*>& out, bool activeOnly, const std::vector<GameObject*>& (*children)(GameObject*)) {
    // An explicit stack keeps deep hierarchies off the call stack. Children are pushed last to
    // first, so the first child is popped next: for A with children B and C, where B holds D, the
    // order is A, B, D, C.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (activeOnly && g != root && !g->activeSelf()) continue;
        out.push_back(g);
        const auto& ch = children(g);
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

// Moves the owning pointers of `nodes` from one list to another (the emptied slots are left null), in
// one pass over `from` whatever the number of nodes: a tree of a million objects moves in linear time.
void MoveOwnership(std::vector<std::unique_ptr<GameObject>>& from, std::vector<std::unique_ptr<GameObject>>& to,
                   const std::vector<GameObject*>& nodes) {
    if (nodes.size() == 1) {  // the common case of play: no set to build
        // Slots may be null after earlier moves; the comparison simply fails on them.
        for (auto& up : from)
            if (up.get() == nodes[0]) {
                to.push_back(std::move(up));
                return;
            }
        return;
    }
    // Where each node is owned; they are moved in the order of `nodes`, as one by one would.
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>*> slot;
    slot.reserve(nodes.size());
    for (GameObject* g : nodes) slot.emplace(g, nullptr);
    // The map keeps addresses of slots inside `from`, so `from` must not grow or shrink until the
    // moves below are finished, and `to` must be a different vector.
    for (auto& up : from)
        if (up)
            if (auto it = slot.find(up.get()); it != slot.end()) it->second = &up;
    // A node not found in `from` still maps to null and is skipped. A node listed twice moves
    // once, because its slot is empty the second time.
    for (GameObject* g : nodes)
        if (std::unique_ptr<GameObject>* owner = slot[g]; owner && *owner) to.push_back(std::move(*owner));
}
}  // namespace

const std::vector<GameObject*>& World::ChildrenOf(GameObject* g) { return g->transform_.children_; }

void World::CollectSubtree(GameObject* root, std::vector<GameObject*>& out, bool activeOnly) {
    CollectTree(root, out, activeOnly, &World::ChildrenOf);
}

// Three cases: a child leaves its parent's list, a scene root leaves roots_, and a prototype root,
// having neither parent nor world, is in no list and is left as it is. The order of the remaining
// siblings is kept.
void World::DetachFromParent(GameObject* g) {
    if (GameObject* p = g->transform_.parent_) {
        auto& v = p->transform_.children_;
        v.erase(std::remove(v.begin(), v.end(), g), v.end());
        g->transform_.parent_ = nullptr;
        g->transform_.PoseChanged();
        GameObject::HierarchyChanged();
    } else if (g->world_) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), g), roots_.end());
    }
}

World::World() { g_world = this; }

// Coroutine frames go first, while the objects their locals may point to still exist. Ids are
// released before the owning lists are freed; what lies in the graveyards had its ids released
// when it was destroyed. Null slots are skipped because destruction leaves them in objects_ until
// the end of a frame.
World::~World() {
    // Tear down without hooks: the world is going away.
    for (auto& r : routines_)
        if (r.h) r.h.destroy();
    routines_.clear();
    calls_.clear();
    callsByOwner_.clear();
    for (auto& o : objects_)
        if (o) {
            for (auto& c : o->components_) ReleaseObjectId(c.get());
            ReleaseObjectId(o.get());
        }
    objects_.clear();
    for (auto& o : prototypes_)
        if (o) {
            for (auto& c : o->components_) ReleaseObjectId(c.get());
            ReleaseObjectId(o.get());
        }
    prototypes_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    // A world built later has already replaced the pointer, and must stay reachable when an
    // earlier one goes away.
    if (g_world == this) g_world = nullptr;
}

// Dereferences the pointer without a check: call it only while a world exists, or ask Exists()
// first.
World& World::Get() { return *g_world; }
bool World::Exists() { return g_world != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    // A parent outside this world, such as a prototype, is ignored and the object becomes a root.
    if (parent && parent->gameObject()->world_ == this) {
        raw->transform_.parent_ = parent->gameObject();
        parent->children_.push_back(raw);
        raw->transform_.PoseChanged();
        GameObject::HierarchyChanged();
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

// A null world marks the object as a prototype. Without a parent it is entered in no root list,
// and is reachable only through the returned pointer and prototypes_.
GameObject* World::CreatePrototype(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(nullptr, std::move(name)));
    GameObject* raw = go.get();
    prototypes_.push_back(std::move(go));
    if (parent) {
        raw->transform_.parent_ = parent->gameObject();
        parent->children_.push_back(raw);
        raw->transform_.PoseChanged();
        GameObject::HierarchyChanged();
    }
    return raw;
}

// Each tree is moved and registered in full before any is woken, so that Awake in one tree can
// already find the others and execution order holds across all of them. Null entries and roots
// already in a world are skipped, which also covers a root listed twice.
void World::AdoptAll(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> woken;
    for (GameObject* root : roots) {
        if (!root || root->world_) continue;
        std::vector<GameObject*> nodes;
        CollectSubtree(root, nodes, false);
        DetachFromParent(root);  // still a prototype: only its parent's list holds it
        MoveOwnership(prototypes_, objects_, nodes);
        for (GameObject* g : nodes) {
            // Registration comes before waking, since the frame passes and type searches only see
            // registered components. Creation order therefore counts from adoption, not from when
            // the prototype was loaded.
            g->world_ = this;
            for (auto& c : g->components_) RegisterComponent(c.get());
        }
        prototypes_.erase(std::remove(prototypes_.begin(), prototypes_.end(), nullptr), prototypes_.end());
        roots_.push_back(root);
        woken.push_back(root);
    }
    WakeTrees(woken);
}

// Runs no hooks, as prototypes were never woken. Ids stop resolving at once, while the memory
// waits in the graveyard for the end of the frame. Objects already in a world are refused.
void World::DestroyPrototype(GameObject* root) {
    if (!root || root->world_) return;
    std::vector<GameObject*> nodes;
    CollectSubtree(root, nodes, false);
    DetachFromParent(root);
    for (GameObject* g : nodes) {
        for (auto& c : g->components_) ReleaseObjectId(c.get());
        ReleaseObjectId(g);
    }
    MoveOwnership(prototypes_, graveyard_, nodes);
    prototypes_.erase(std::remove(prototypes_.begin(), prototypes_.end(), nullptr), prototypes_.end());
}

namespace {
// One bit per hook pass: pass 0 gives 1, pass 1 gives 2, pass 2 gives 4. The same bits are used in
// idleHooks_, parkedHooks_ and inHookLists_.
constexpr uint8_t IdleBitOf(int pass) { return uint8_t(1u << pass); }
// All passes at once, here 7. The 3 must match kHookPasses; uint8_t has room for eight passes.
constexpr uint8_t kAllHookBits = (1u << 3) - 1;
}  // namespace

// Enters the component in every pass list. Sequence numbers only grow, so appending keeps the
// lists sorted, which the merging and the binary searches rely on.
void World::RegisterComponent(Component* c) {
    components_.push_back(c->id());
    c->hookSeq_ = nextHookSeq_++;
    c->parkedHooks_ = 0;
    c->inHookLists_ = kAllHookBits;
    for (auto& list : hookLists_) list.push_back({c->id(), c->hookSeq_});
}

// Brings a component back into the passes it was parked from. It goes to the pending list, not the
// main one, because a pass may be walking the main list by index right now and an insertion would
// shift its entries.
void World::UnparkHooks(Component* c) {
    const uint8_t parked = c->parkedHooks_;
    if (!parked) return;
    c->parkedHooks_ = 0;
    for (int pass = 0; pass < kHookPasses; ++pass) {
        const uint8_t bit = IdleBitOf(pass);
        // Parked but still listed (the list is compacted at the end of the frame): nothing to add.
        if (!(parked & bit) || (c->inHookLists_ & bit)) continue;
        // Setting the bit here prevents a second entry if the component is parked and unparked
        // again before the lists are compacted.
        c->inHookLists_ |= bit;
        std::vector<HookEntry>& pend = hookPending_[pass];
        auto at = std::upper_bound(pend.begin(), pend.end(), c->hookSeq_,
                                   [](uint64_t seq, const HookEntry& e) { return seq < e.seq; });
        pend.insert(at, HookEntry{c->id(), c->hookSeq_});
    }
}

// Example: list {2, 9} and pending {5}. The list grows to three slots, 9 moves to the last, 5
// takes the middle, and the loop ends with 2 already in place. Filling from the back never
// overwrites an entry not yet moved.
void World::MergePendingHooks(int pass) {
    std::vector<HookEntry>& list = hookLists_[pass];
    std::vector<HookEntry>& pend = hookPending_[pass];
    if (pend.empty()) return;
    // Both in creation order: merged from the back, in place (no allocation once the list has grown).
    size_t i = list.size(), j = pend.size();
    list.resize(i + j);
    size_t k = list.size();
    while (j > 0) {
        if (i > 0 && list[i - 1].seq > pend[j - 1].seq) list[--k] = list[--i];
        else list[--k] = pend[--j];
    }
    pend.clear();
}

// Walks two sorted sequences, the list and the pending entries, as if merged. Components found
// unable to run are parked, so later frames do not pay for them; UnparkHooks brings them back when
// they are started or activated.
template <class F>
void World::ForEachComponent(HookPass pass, F&& f) {
    MergePendingHooks(pass);
    const std::vector<HookEntry>& list = hookLists_[pass];
    const std::vector<HookEntry>& pend = hookPending_[pass];
    const uint8_t idleBit = IdleBitOf(pass);
    const size_t n = list.size();
    // Components created during the pass wait for the next one; those unparked during the pass
    // (pending) are visited at their place in creation order if the pass has not gone past it.
    const uint64_t seqLimit = nextHookSeq_;
    uint64_t last = 0;
    size_t i = 0;
    for (;;) {
        const HookEntry* e = nullptr;
        // Searched anew each round, as any hook may add pending entries. With list 1, 4, 7 and
        // component 4 running, an unparked 5 is visited before 7, while an unparked 2 lies behind
        // `last` and waits for the next pass.
        if (!pend.empty()) {
            auto it = std::upper_bound(pend.begin(), pend.end(), last,
                                       [](uint64_t seq, const HookEntry& x) { return seq < x.seq; });
            if (it != pend.end() && it->seq < seqLimit && (i == n || it->seq < list[i].seq)) e = &*it;
        }
        if (!e) {
            if (i == n) break;
            e = &list[i++];
        }
        // All that is needed from the entry is read before the hook runs: the hook may create or
        // unpark components, and a growing vector would leave `e` dangling.
        last = e->seq;
        auto* c = static_cast<Component*>(ResolveObject(e->id));
        if (!c || (c->idleHooks_ & idleBit)) {
            hookListsStale_ = true;
        } else if (c->started_ && c->enabled_ && c->go_->activeInHierarchy()) {
            f(c);
        } else {
            // Only marked here; the entry itself stays until the end of the frame, since erasing
            // during the walk would shift the indices.
            c->parkedHooks_ |= idleBit;
            hookListsStale_ = true;
        }
        // Only a negative exit code stops within a pass. With any other code the remaining
        // components still get their hook, and Frame() stops after the pass.
        if (quitRequested_ && exitCode_ < 0) return;
    }
    MergePendingHooks(pass);
}

// enabledCalled_ pairs each OnEnable with one OnDisable however often this is called. Start is
// queued for a later step and not run here.
void World::EnableComponent(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    c->OnEnable();
    // OnEnable may have destroyed the component, hence the check. startQueued_ keeps one that is
    // toggled several times before its Start from being queued twice.
    if (!c->started_ && !c->startQueued_ && c->IsAlive()) {
        c->startQueued_ = true;
        startQueue_.push_back(c->id());
    }
}

void World::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

// Passes a change of active state down the tree. On activation, components that were never awake
// get Awake first, in hierarchy order; on deactivation, routines stop before OnDisable runs.
void World::ActivateTree(GameObject* go, bool wasActive, bool nowActive) {
    if (wasActive == nowActive) return;
    // Collect the affected subtree first: hooks may change the hierarchy.
    std::vector<GameObject*> nodes;
    CollectSubtree(go, nodes, true);  // an inactive child stays inactive
    if (nowActive) {
        // Ids, not pointers, because an Awake or OnEnable may destroy or deactivate components
        // further down the list; each is resolved and checked again at its turn.
        std::vector<ObjectId> ids;
        for (GameObject* g : nodes)
            for (auto& c : g->components_) {
                UnparkHooks(c.get());
                ids.push_back(c->id());
            }
        for (ObjectId id : ids) {
            auto* c = static_cast<Component*>(ResolveObject(id));
            if (!c || !c->go_->activeInHierarchy()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->IsAlive() && c->enabled_ && c->go_->activeInHierarchy()) EnableComponent(c);
        }
    } else {
        for (GameObject* g : nodes) {
            StopRoutinesOfObject(g);
            // Indexed with the size read each time, as OnDisable may change this component list.
            for (size_t i = 0; i < g->components_.size(); ++i) DisableComponent(g->components_[i].get());
        }
    }
}

void World::WakeTrees(const std::vector<GameObject*>& roots) {
    std::vector<std::pair<int, ObjectId>> order;
    for (GameObject* root : roots) {
        if (!root || !root->activeInHierarchy()) continue;
        std::vector<GameObject*> nodes;
        CollectSubtree(root, nodes, true);
        for (GameObject* g : nodes)
            for (auto& c : g->components_)
                if (!c->awoken_) order.push_back({c->type_ ? c->type_->executionOrder : 0, c->id()});
    }
    // Stable, so components of equal execution order keep hierarchy order: orders 0, -5, 0 run as
    // -5, then the first 0, then the second.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [o, id] : order) {
        auto* c = static_cast<Component*>(ResolveObject(id));
        // An earlier hook in this loop may have destroyed, woken or deactivated this component, so
        // the state seen while collecting is not enough.
        if (!c || c->awoken_ || !c->go_->activeInHierarchy()) continue;
        c->awoken_ = true;
        c->Awake();
        if (c->IsAlive() && c->enabled_ && c->go_->activeInHierarchy()) EnableComponent(c);
    }
}

// Works in two phases: build all objects and components while recording old and new ids, then copy
// fields with that full map. The parent is attached last, so copying an object under itself or its
// own descendant does not pick up the growing copy.
GameObject* World::CopyTree(const GameObject* original, Transform* parent, bool prototype) {
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> comps;
    std::vector<std::pair<const GameObject*, Transform*>> work{{original, nullptr}};
    GameObject* root = nullptr;
    // Pre-order copy; the root is made detached so that nothing wakes before all fields are copied.
    while (!work.empty()) {
        auto [src, p] = work.back();
        work.pop_back();
        GameObject* dst = prototype ? CreatePrototype(src->name_, p) : CreateObject(src->name_, p);
        if (!root) root = dst;
        dst->activeSelf_ = src->activeSelf_;
        GameObject::HierarchyChanged();
        dst->layer_ = src->layer_;
        dst->transform_.localPos_ = src->transform_.localPos_;
        dst->transform_.localRot_ = src->transform_.localRot_;
        dst->transform_.localScale_ = src->transform_.localScale_;
        dst->transform_.PoseChanged();
        ctx.map[src->id().index] = {src->id(), dst->id()};
        for (auto& c : src->components_) {
            // Without a registered factory the component is logged and left out, and the rest of
            // the tree is still copied.
            if (!c->type_ || !c->type_->create) {
                Log::Error("Instantiate: a component of " + src->Path() + " has no registered type and is not copied");
                continue;
            }
            auto copy = c->type_->create();
            Component* raw = copy.get();
            raw->type_ = c->type_;
            raw->enabled_ = c->enabled_;
            raw->go_ = dst;
            dst->components_.push_back(std::move(copy));
            GameObject::HierarchyChanged();
            if (!prototype) RegisterComponent(raw);
            ctx.map[c->id().index] = {c->id(), raw->id()};
            comps.push_back({c.get(), raw});
        }
        const auto& ch = src->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) work.push_back({*it, dst->transform()});
    }
    // Only now does every copied object have an id in the map, so a field that refers to a later
    // part of the tree can be remapped too.
    for (auto& [src, dst] : comps) src->type_->CopyFields(dst, src, ctx);
    if (parent) {
        // CreateObject entered the parentless copy in roots_; it must leave that list before it
        // becomes a child.
        if (!prototype) roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
        root->transform_.parent_ = parent->gameObject();
        parent->children_.push_back(root);
        root->transform_.PoseChanged();
        GameObject::HierarchyChanged();
    }
    return root;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    GameObject* root = CopyTree(original, parent, false);
    // Without this the copy keeps the original's local position under the new parent. It is done
    // before waking, so Awake sees the final position.
    if (parent && worldPositionStays) root->transform_.SetPosition(original->transform_.position());
    WakeTree(root);
    return root;
}

GameObject* World::InstantiatePrototype(const GameObject* original, Transform* prototypeParent) {
    return original ? CopyTree(original, prototypeParent, true) : nullptr;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Only roots survive; a child is moved to the root level first.
    if (go->transform_.parent_) go->transform_.SetParent(nullptr, true);
    go->dontDestroyOnLoad_ = true;
}

// Gathers first, because each DestroyImmediate removes its object from roots_.
void World::ClearScene() {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->dontDestroyOnLoad_) doomed.push_back(r);
    for (GameObject* g : doomed) DestroyImmediate(g);
}

// Queues the id, so destroying the same thing twice, or having it die earlier, does no harm: the
// id no longer resolves when its time comes. Negative delays count as zero.
void World::Destroy(Object* o, double delay) {
    if (!o || !o->IsAlive()) return;
    destroyQueue_.push_back({o->id(), time_ + std::max(0.0, delay)});
}

void World::DestroyImmediate(Object* o) {
    if (!o || !o->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
}

// Systems are told first, while the component is whole. OnDestroy only goes to a component that
// had Awake. The id is released after the hooks, so they can still resolve it.
void World::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    for (WorldSystem* s : systems_) s->OnComponentDestroyed(c);
    if (c->go_->activeInHierarchy()) DisableComponent(c);
    if (c->awoken_) c->OnDestroy();
    StopRoutinesOf(c->id());
    CancelCalls(c->id(), {}, true);
    ReleaseObjectId(c);
    hierarchyDirty_ = true;
    auto& v = c->go_->components_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            // The component may be the one whose hook is running now, so it is kept in memory
            // until the end of the frame.
            componentGraveyard_.push_back(std::move(*it));
            v.erase(it);
            break;
        }
}

// The order matters: disable hooks, then OnDestroy with the hierarchy still linked, then
// detaching, then the move of ownership. destroying_ makes a nested call for an object of the same
// tree return at once.
void World::DestroyNow(GameObject* go) {
    if (!go->IsAlive() || go->destroying_) return;
    bool wasActive = go->activeInHierarchy();
    // Disable hooks for the subtree while it is still intact.
    if (wasActive) ActivateTree(go, true, false);
    std::vector<GameObject*> nodes;
    // Collected afresh, since the disable hooks may have changed the tree, and this time with
    // inactive objects, which must be destroyed as well.
    CollectSubtree(go, nodes, false);
    for (GameObject* g : nodes) g->destroying_ = true;
    for (GameObject* g : nodes) {
        for (WorldSystem* s : systems_) s->OnObjectDestroyed(g);
        for (auto& c : g->components_) {
            if (!c->IsAlive()) continue;
            for (WorldSystem* s : systems_) s->OnComponentDestroyed(c.get());
            if (c->awoken_) c->OnDestroy();
            StopRoutinesOf(c->id());
            CancelCalls(c->id(), {}, true);
            ReleaseObjectId(c.get());
        }
        StopRoutinesOfObject(g);
        ReleaseObjectId(g);
    }
    DetachFromParent(go);
    // Ownership moves to the graveyard; memory is freed at the end of the frame.
    MoveOwnership(objects_, graveyard_, nodes);
    // The move left null slots in objects_ and dead ids in components_; this asks the end of the
    // frame to remove them.
    hierarchyDirty_ = true;
}

// "A/B/C" splits into the root name "A" and the rest "B/C". Several roots may share a name: if the
// rest is not found under one, the search goes on to the next.
GameObject* World::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_)
        if (r->name() == head) {
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* g = FindByPath(nameOrPath);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    // A plain name matches at any depth, in order of ownership, not only among roots.
    for (auto& o : objects_)
        if (o && o->IsAlive() && o->name_ == nameOrPath && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------- calls and timers

uint64_t World::AddCall(ObjectId owner, std::string_view name, double delay, double period, std::function<void()> fn) {
    if (!(delay >= 0)) delay = 0;  // also catches NaN
    Call c;
    c.owner = owner;
    c.name = std::string(name);
    c.period = period;
    c.id = nextCallSeq_++;
    c.fn = std::move(fn);
    double due = time() + delay;  // doubles: a delay of 2^31 s stays exact
    CallKey key{due, c.id};
    calls_.emplace(key, std::move(c));
    if (!owner.IsNull()) callsByOwner_.emplace(OwnerKey(owner), key);
    return nextCallSeq_ - 1;
}

// Every owned call has one entry here for its key in calls_; whoever removes or rekeys a call must
// update both, or cancelling by owner would miss it.
void World::UnindexCall(ObjectId owner, CallKey key, const CallKey* moved) {
    if (owner.IsNull()) return;
    auto [b, e] = callsByOwner_.equal_range(OwnerKey(owner));
    for (auto it = b; it != e; ++it)
        if (it->second == key) {
            if (moved) it->second = *moved;
            else callsByOwner_.erase(it);
            return;
        }
}

void World::CancelCalls(ObjectId owner, std::string_view name, bool all) {
    if (owner.IsNull()) return;
    auto [b, e] = callsByOwner_.equal_range(OwnerKey(owner));
    for (auto it = b; it != e;) {
        auto call = calls_.find(it->second);
        if (call != calls_.end() && (all || call->second.name == name)) {
            calls_.erase(call);
            it = callsByOwner_.erase(it);
        } else {
            ++it;
        }
    }
}

bool World::HasCall(ObjectId owner, std::string_view name, bool any) const {
    if (owner.IsNull()) return false;
    auto [b, e] = callsByOwner_.equal_range(OwnerKey(owner));
    for (auto it = b; it != e; ++it) {
        auto call = calls_.find(it->second);
        if (call != calls_.end() && (any || call->second.name == name)) return true;
    }
    return false;
}

TimerHandle World::Schedule(double delay, std::function<void()> fn) { return {AddCall({}, {}, delay, -1, std::move(fn))}; }

// Global timers are not in the owner index, so this walks all calls. Calls owned by a component
// are left alone even if the number matches.
void World::Cancel(TimerHandle h) {
    for (auto it = calls_.begin(); it != calls_.end(); ++it)
        if (it->second.id == h.id && it->second.owner.IsNull()) {
            calls_.erase(it);
            return;
        }
}

// False from within the timer's own callback, since RunCalls takes the call out of the map before
// running it.
bool World::IsPending(TimerHandle h) const {
    if (!h) return false;
    for (auto& [k, c] : calls_)
        if (c.id == h.id) return true;
    return false;
}

void World::RunCalls() {
    // Calls scheduled while running wait for a later frame even with a zero delay.
    const uint64_t seqLimit = nextCallSeq_;
    // Example: a due time of 0.1 + 0.2 is stored as slightly more than 0.3, while tick 900 gives
    // 0.3. Without the slack that call would run a frame late.
    const double now = time_ + kDueSlack;
    for (;;) {
        // Starts again from the front each round, because the callback may have added or cancelled
        // calls and made an iterator invalid.
        auto it = calls_.begin();
        while (it != calls_.end() && it->first.first <= now && it->first.second >= seqLimit) ++it;
        if (it == calls_.end() || it->first.first > now) break;
        auto node = calls_.extract(it);
        Call& c = node.mapped();
        const CallKey oldKey = node.key();
        if (!c.owner.IsNull() && !ResolveObject(c.owner)) {  // owner died
            UnindexCall(c.owner, oldKey);
            continue;
        }
        // A copy, because the callback may cancel its own repeating call and so destroy the stored
        // function while it runs.
        std::function<void()> fn = c.fn;
        if (c.period >= 0) {
            // Counts from the old due time, not from now, so repeats do not drift. Due at 1.0 with
            // period 0.5 in a frame at 1.6, it runs once and moves to 1.5; its new number is past
            // seqLimit, so that repeat waits for the next frame. The minimum keeps due times
            // advancing when the period is zero.
            double next = oldKey.first + std::max(c.period, 1e-6);
            node.key() = {next, nextCallSeq_++};
            node.mapped().id = node.key().second;
            UnindexCall(c.owner, oldKey, &node.key());
            calls_.insert(std::move(node));
        } else {
            UnindexCall(c.owner, oldKey);
        }
        if (fn) fn();
        if (quitRequested_) return;
    }
}

// ---------------------------------------------------------------- routines

void World::StepRoutine(RoutineEntry& entry) {
    uint64_t id = entry.id;
    Routine::Handle h = entry.h;
    h.resume();
    // The vector may have grown while the routine ran: find the entry again.
    for (auto& r : routines_) {
        if (r.id != id) continue;
        if (h.done()) {
            r.dead = true;
            break;
        }
        auto& p = h.promise();
        if (p.wait == WaitKind::Seconds) r.resumeAt = time() + std::max(0.0, p.seconds);
        // Keeps the ordinary pass from resuming it again within this frame.
        r.frameQueued = frameCount_;
        break;
    }
}

void World::ResumeRoutines(bool endOfFrame) {
    // Routines added during the pass lie beyond n and wait for a later one.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& r = routines_[i];
        if (r.dead || !r.h || r.h.done()) continue;
        if (!ResolveObject(r.owner)) {
            r.dead = true;
            continue;
        }
        WaitKind k = r.h.promise().wait;
        bool due = false;
        // No frame check here: a routine that reaches an end-of-frame wait in the ordinary pass
        // goes on in this same frame, after LateUpdate.
        if (endOfFrame) due = k == WaitKind::EndOfFrame;
        else if (k == WaitKind::Seconds) due = time_ + kDueSlack >= r.resumeAt && r.frameQueued < frameCount_;
        else if (k == WaitKind::Frame || k == WaitKind::None) due = r.frameQueued < frameCount_;
        if (!due) continue;
        StepRoutine(routines_[i]);
    }
    // Free finished and stopped routines (none of them is running now).
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->dead) {
            if (it->h) it->h.destroy();
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
}

// Only marks the entries. A routine may be stopping itself, and its frame cannot be destroyed
// while it runs; ResumeRoutines frees it later.
void World::StopRoutinesOf(ObjectId owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.dead = true;
}

void World::StopRoutinesOfObject(GameObject* go) {
    for (auto& r : routines_)
        if (r.ownerGo == go) r.dead = true;
}

// ---------------------------------------------------------------- frame loop

void World::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    std::vector<std::pair<ObjectId, double>> keep;
    // The queue is emptied before any hook runs, so a Destroy called from OnDestroy lands in the
    // new queue and is handled next frame.
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& [id, at] : batch) {
        if (at > time_) {
            keep.push_back({id, at});
            continue;
        }
        if (Object* o = ResolveObject(id)) DestroyImmediate(o);
    }
    for (auto& k : keep) destroyQueue_.push_back(k);
}

void World::Frame() {
    ++frameCount_;
    // At 30 frames per second this is 100 ticks, and a fixed step of 0.02 s is 60. The first three
    // frames end at ticks 100, 200 and 300 and so run one, two and two fixed steps. With a time
    // scale of 0, the tick stands still and no fixed step becomes due.
    const int64_t frameTicks = kTicksPerSecond / targetFrameRate_;
    const int64_t fixedTicks = int64_t(fixedDelta_ * kTicksPerSecond + 0.5);
    tick_ += int64_t(frameTicks * double(timeScale_) + 0.5);
    deltaTime_ = float(double(frameTicks) / kTicksPerSecond * timeScale_);
    time_ = double(tick_) / kTicksPerSecond;

    // Start hooks of everything enabled before this frame.
    startBatch_.swap(startQueue_);
    startQueue_.clear();
    for (ObjectId id : startBatch_) {
        auto* c = static_cast<Component*>(ResolveObject(id));
        if (!c) continue;
        // Reset before the checks, so that a component disabled at its turn can be queued again
        // when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->enabled_ || !c->go_->activeInHierarchy()) continue;
        c->started_ = true;
        // It may have been parked as not started; unparked now, it takes part in this frame's
        // fixed steps and Update.
        UnparkHooks(c);
        c->Start();
        if (quitRequested_) return;
    }
    startBatch_.clear();

    // Physics steps.
    while (fixedTick_ + fixedTicks <= tick_) {
        fixedTick_ += fixedTicks;
        fixedTime_ = double(fixedTick_) / kTicksPerSecond;
        // While set, time() and deltaTime() report the fixed clock, so hooks and calls scheduled
        // in a step use the step's own time.
        inFixedStep_ = true;
        ForEachComponent(kFixedPass, [](Component* c) { c->FixedUpdate(); });
        // Indexed, so a system that adds another during the call does not break the loop.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(fixedDelta_);
        inFixedStep_ = false;
        if (quitRequested_) return;
    }

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();
    if (quitRequested_) return;
    ForEachComponent(kUpdatePass, [](Component* c) { c->Update(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAfterUpdate();
    if (quitRequested_) return;
    RunCalls();
    ResumeRoutines(false);
    if (quitRequested_) return;
    ForEachComponent(kLatePass, [](Component* c) { c->LateUpdate(); });
    ResumeRoutines(true);
    ProcessDestroyQueue();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();

    // Free what was destroyed and compact the component list.
    graveyard_.clear();
    componentGraveyard_.clear();
    if (hierarchyDirty_) {
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [](ObjectId id) { return ResolveObject(id) == nullptr; }),
                          components_.end());
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        hierarchyDirty_ = false;
        hookListsStale_ = true;
    }
    if (hookListsStale_) {
        for (int pass = 0; pass < kHookPasses; ++pass) {
            const uint8_t idleBit = IdleBitOf(pass);
            // Pending entries are merged first, so they are judged too and the list stays in
            // creation order.
            MergePendingHooks(pass);
            auto& list = hookLists_[pass];
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [idleBit](const HookEntry& e) {
                                          auto* c = static_cast<Component*>(ResolveObject(e.id));
                                          if (!c) return true;
                                          if (!(c->idleHooks_ & idleBit) && !(c->parkedHooks_ & idleBit)) return false;
                                          // Clearing the bit records that the entry is gone, so
                                          // UnparkHooks knows it has to add a new one.
                                          c->inHookLists_ &= uint8_t(~idleBit);
                                          return true;
                                      }),
                       list.end());
        }
        hookListsStale_ = false;
    }
}

// Systems are called in list order and are not owned by the world; adding one twice has no effect.
void World::AddSystem(WorldSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void World::AddSystemFirst(WorldSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.insert(systems_.begin(), s);
}

void World::RemoveSystem(WorldSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// Components that never had Awake are passed over.
void World::Quit() {
    for (ObjectId id : components_)
        if (auto* c = static_cast<Component*>(ResolveObject(id)))
            if (c->awoken_) c->OnApplicationQuit();
}

}  // namespace eng
