#pragma once
// Base of every engine object (game objects and components) and the generation-checked handle
// that makes a reference to a destroyed object safe to test.
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

struct ObjectId {
    uint32_t index = 0;  // 0 is the null id
    uint32_t gen = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return index == 0; }
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ObjectId id() const { return id_; }
    // False once the object has been destroyed (it may still be in memory until the end of the frame).
    bool IsAlive() const;

protected:
    Object();

private:
    friend class World;
    friend void ReleaseObjectId(Object*);
    ObjectId id_;
};

namespace detail {
struct ObjectSlot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
// The id table as resolving reads it (kept by Object.cpp; zero before the first object).
inline const ObjectSlot* g_objectSlots = nullptr;
inline size_t g_objectSlotCount = 0;
}  // namespace detail

// The live object for an id, or nullptr when it was destroyed.
inline Object* ResolveObject(ObjectId id) {
    if (id.index == 0 || id.index >= detail::g_objectSlotCount) return nullptr;
    const detail::ObjectSlot& s = detail::g_objectSlots[id.index];
    return s.gen == id.gen ? s.ptr : nullptr;
}
inline bool Object::IsAlive() const { return ResolveObject(id_) == this; }

// Invalidates the id of an object being destroyed; later resolves answer nullptr.
void ReleaseObjectId(Object* o);
// Number of live ids (diagnostics and tests).
size_t LiveObjectCount();

// A weak, generation-checked reference. Copying is free; resolving is a table lookup.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U>
    Ref(const Ref<U>& o) : id_(o.id()) { static_assert(std::is_base_of_v<T, U>); }

    T* get() const { return static_cast<T*>(ResolveObject(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the reference was ever assigned a non-null object, even if that object died since.
    bool IsSet() const { return !id_.IsNull(); }
    void Reset() { id_ = {}; }
    ObjectId id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    ObjectId id_;
};

}  // namespace eng
