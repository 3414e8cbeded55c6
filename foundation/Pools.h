/*
 * Keeps objects for reuse in two separate ways. SceneObjectPoolCtrl owns named SceneObjectPool
 * instances in a map, and each pool holds references to its game objects; PoolManager owns the
 * controllers and is reached through Singleton. Core::ObjectPool needs no instance: its static
 * methods pick a list by C++ type, so Take and Return must name the same type for an object to be
 * found again.
 */
#pragma once
// Reuse facilities of the framework: named pools of scene objects, and a per-type pool of plain objects.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "foundation/Singleton.h"

class SceneObjectPoolCtrl;

class SceneObjectPool {
public:
    SceneObjectPool(std::string name, SceneObjectPoolCtrl* ctrl, eng::Transform* parent);
    const std::string& Name() const { return m_name; }
    int Size() const { return m_size; }
    void SetSize(int s) { m_size = s; }
    eng::Transform* Root();
    // A null transform clears the root; otherwise the transform's game object is what is
    // remembered.
    void SetRoot(eng::Transform* t) { m_root = t ? t->gameObject() : nullptr; }
    eng::GameObject* Get();
    void Recycle(eng::GameObject* obj);
    void Release();
    size_t HeldCount() const { return m_SceneObjectList.size(); }

private:
    std::string m_name;
    int m_size = 10;
    SceneObjectPoolCtrl* m_poolCtrl = nullptr;
    eng::Ref<eng::GameObject> m_rootParent;
    eng::Ref<eng::GameObject> m_root;
    std::vector<eng::Ref<eng::GameObject>> m_SceneObjectList;
};

class SceneObjectPoolCtrl {
public:
    SceneObjectPoolCtrl(std::string name, eng::Transform* parent);
    ~SceneObjectPoolCtrl();
    SceneObjectPool* GetPool(const std::string& name);
    void ReleasePool(SceneObjectPool* pool);
    void ReleasePool(const std::string& resource);
    void ReleaseAll();
    void Destroy();
    eng::Transform* root() const { return m_root ? m_root->transform() : nullptr; }

private:
    std::string m_name;
    eng::Ref<eng::GameObject> m_root;
    // Owns the pools: erasing an entry destroys its pool, so a raw pointer to that pool must not
    // be kept past it.
    std::map<std::string, std::unique_ptr<SceneObjectPool>> m_poolDic;
};

class PoolManager : public Singleton<PoolManager> {
public:
    static constexpr int SceneObjectPoolSize = 10;
    void Init();
    void Release();
    ~PoolManager() override;
    std::unique_ptr<SceneObjectPoolCtrl> ModelControler, EffectControler, UIControler;

private:
    eng::Ref<eng::GameObject> m_root;
};

namespace Core {
// Last in, first out per type; returned objects are not reset.
class ObjectPool {
public:
    template <class T>
    static std::shared_ptr<T> Take() {
        auto& list = Pool(typeid(T));
        if (!list.empty()) {
            // The list holds shared_ptr<void>; the cast back is valid because the list was picked
            // by typeid(T). p takes its share of ownership before pop_back drops the list's.
            auto p = std::static_pointer_cast<T>(list.back());
            list.pop_back();
            return p;
        }
        return std::make_shared<T>();
    }
    template <class T>
    static void Return(std::shared_ptr<T> obj) {
        // Null is ignored. The caller should give up its other references, since a later Take<T>
        // hands out this same object.
        if (obj) Pool(typeid(T)).push_back(std::move(obj));
    }
    template <class T>
    static void ReleaseAll() {
        Pool(typeid(T)).clear();
    }
    static std::shared_ptr<std::vector<long long>> TakeListLong();
    static std::shared_ptr<std::vector<int>> TakeListInt();

private:
    static std::vector<std::shared_ptr<void>>& Pool(std::type_index t);
};
}  // namespace Core
