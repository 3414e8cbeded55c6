#pragma once
// Invokable binding lists: persistent calls set in assets (target, operation, optional constant)
// plus run-time listeners added and removed by code as (receiver, method).
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

// A callable bound to a receiver and a method; two delegates are equal when both match.
template <class Sig>
class Delegate;

template <class... A>
class Delegate<void(A...)> {
public:
    Delegate() = default;
    // Member function of an engine object: dropped silently once the receiver is destroyed.
    template <auto M, class T>
    static Delegate Make(T* receiver) {
        Delegate d;
        d.receiver_ = receiver;
        d.key_ = &Key<M>::tag;
        if constexpr (std::is_base_of_v<Object, T>) d.id_ = static_cast<const Object*>(receiver)->id();
        d.fn_ = [receiver](A... a) { (receiver->*M)(a...); };
        return d;
    }
    // Free callable identified by (receiver, key).
    static Delegate From(const void* receiver, const void* key, std::function<void(A...)> fn, ObjectId guard = {}) {
        Delegate d;
        d.receiver_ = receiver;
        d.key_ = key;
        d.id_ = guard;
        d.fn_ = std::move(fn);
        return d;
    }
    bool operator==(const Delegate& o) const { return receiver_ == o.receiver_ && key_ == o.key_; }
    bool Alive() const { return fn_ && (id_.IsNull() || ResolveObject(id_) != nullptr); }
    void operator()(A... a) const {
        if (Alive()) fn_(a...);
    }

private:
    template <auto M>
    struct Key {
        static inline const char tag = 0;
    };
    const void* receiver_ = nullptr;
    const void* key_ = nullptr;
    ObjectId id_;
    std::function<void(A...)> fn_;
};

struct PersistentCall {
    ObjectId target;
    const MethodInfo* method = nullptr;
    bool hasConst = false;  // use constArg; otherwise the invoke argument (or none)
    Arg constArg;
};

class BindingListBase {
public:
    virtual ~BindingListBase() = default;
    void AddPersistent(PersistentCall c) { persistent_.push_back(std::move(c)); }
    const std::vector<PersistentCall>& persistent() const { return persistent_; }
    void ClearPersistent() { persistent_.clear(); }
    // The argument kind passed by Invoke (None for events without arguments).
    virtual ArgKind dynamicArg() const = 0;
    virtual void RemoveAllListeners() = 0;
    virtual size_t listenerCount() const = 0;

protected:
    void InvokePersistent(const Arg* dyn) const;
    std::vector<PersistentCall> persistent_;
};

inline Arg MakeArg() { return {}; }
inline Arg MakeArg(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; return a; }
inline Arg MakeArg(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; return a; }
inline Arg MakeArg(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; return a; }
Arg MakeArg(const Object* o);
inline Arg MakeArg(GameObject* o) { return MakeArg(static_cast<const Object*>(o)); }
inline Arg MakeArg(Transform* t) { return MakeArg(static_cast<const Object*>(t ? t->gameObject() : nullptr)); }

template <class... A>
class EventList : public BindingListBase {
public:
    using Listener = Delegate<void(A...)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    // Removes the last listener equal to l.
    void RemoveListener(const Listener& l) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
            if (*it == l) {
                listeners_.erase(std::next(it).base());
                return;
            }
    }
    void RemoveAllListeners() override { listeners_.clear(); }
    size_t listenerCount() const override { return listeners_.size(); }
    ArgKind dynamicArg() const override {
        if constexpr (sizeof...(A) == 0) return ArgKind::None;
        else return MakeArg(std::get<0>(std::tuple<A...>{})).kind;
    }
    // Persistent calls first, then run-time listeners; a snapshot is taken so that calls may change the list.
    void Invoke(A... a) const {
        if constexpr (sizeof...(A) == 0) {
            InvokePersistent(nullptr);
        } else {
            Arg dyn = MakeArg(std::get<0>(std::tuple<A...>{a...}));
            InvokePersistent(&dyn);
        }
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& l : snapshot) l(a...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace eng
