#pragma once
// Base of every manager component: Instance finds the component in the scene or creates an object
// carrying it ("Singleton of " + the type's full name).
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

template <class T>
class Singleton : public eng::Component {
public:
    // Set but destroyed counts as missing here: a dead manager is never handed out.
    static T* Instance() {
        if (T* t = mInstance.get()) return t;
        if (!eng::World::Exists()) return nullptr;
        eng::World& w = eng::World::Get();
        mInstance = w.FindObjectOfType<T>();
        if (!mInstance) {
            const eng::TypeInfo* info = eng::TypeRegistry::Get().FindByCpp(typeid(T));
            std::string full = info ? info->fullName : std::string(typeid(T).name());
            eng::GameObject* go = w.CreateObject("Singleton of " + full);
            mInstance = go->AddComponent<T>();
        }
        return mInstance.get();
    }
    static void SetInstance(T* t) { mInstance = t; }
    // True when a live instance is registered (no lookup, no creation).
    static bool HasInstance() { return mInstance.get() != nullptr; }

protected:
    static inline eng::Ref<T> mInstance;
};
