/*
 * Parks scene objects in named pools and hands them out again. PoolManager owns three controllers
 * under one scene object, a controller maps names to pools, and a pool gathers its parked objects
 * under a root of its own. Recycle puts an object in and Get takes the oldest out or returns null,
 * so creating new objects is left to the caller. Apart from these, Core::ObjectPool keeps plain
 * C++ objects by type.
 */
#include "foundation/Pools.h"

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"

using eng::GameObject;
using eng::Transform;
using eng::World;

SceneObjectPool::SceneObjectPool(std::string name, SceneObjectPoolCtrl* ctrl, Transform* parent) {
    if (name.empty()) return;  // an unnamed pool keeps no owner or parent
    m_name = std::move(name);
    m_poolCtrl = ctrl;
    m_rootParent = parent ? parent->gameObject() : nullptr;
}

// Created on first use, and again if the pool is used after Release, which resets it.
Transform* SceneObjectPool::Root() {
    if (!m_root) {
        GameObject* go = World::Get().CreateObject(m_name, m_rootParent ? m_rootParent->transform() : nullptr);
        m_root = go;
    }
    return m_root->transform();
}

void SceneObjectPool::Recycle(GameObject* obj) {
    if (!obj) return;
    if (int(m_SceneObjectList.size()) > m_size) {
        World::Get().Destroy(obj);
        return;
    }
    obj->SetActive(false);
    obj->transform()->SetParent(Root(), false);
    m_SceneObjectList.push_back(obj);
}

GameObject* SceneObjectPool::Get() {
    if (m_SceneObjectList.empty()) return nullptr;
    // Copied out because the erase destroys the list's entry. If the object has gone in the
    // meantime, the caller gets null as from an empty pool.
    eng::Ref<GameObject> r = m_SceneObjectList.front();
    m_SceneObjectList.erase(m_SceneObjectList.begin());
    GameObject* g = r.get();
    if (g) g->SetActive(true);
    return g;
}

// Only parked objects are destroyed; those handed out by Get have left the list and stay alive.
void SceneObjectPool::Release() {
    for (auto& r : m_SceneObjectList)
        if (GameObject* g = r.get()) World::Get().Destroy(g);
    m_SceneObjectList.clear();
    if (GameObject* g = m_root.get()) World::Get().Destroy(g);
    m_root.Reset();
}

SceneObjectPoolCtrl::SceneObjectPoolCtrl(std::string name, Transform* parent) : m_name(std::move(name)) {
    m_root = World::Get().CreateObject(m_name, parent);
}

SceneObjectPoolCtrl::~SceneObjectPoolCtrl() = default;

SceneObjectPool* SceneObjectPoolCtrl::GetPool(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = m_poolDic.find(name);
    if (it != m_poolDic.end()) return it->second.get();
    auto p = std::make_unique<SceneObjectPool>(name, this, root());
    // The map owns the pool; this pointer stays valid until the pool is released by name or by
    // ReleaseAll.
    SceneObjectPool* raw = p.get();
    m_poolDic[name] = std::move(p);
    return raw;
}

// Empties the pool but leaves it in the map, so pointers to it remain usable, unlike release by
// name.
void SceneObjectPoolCtrl::ReleasePool(SceneObjectPool* pool) {
    if (pool) pool->Release();
}

void SceneObjectPoolCtrl::ReleasePool(const std::string& resource) {
    if (resource.empty()) return;
    auto it = m_poolDic.find(resource);
    if (it == m_poolDic.end()) return;
    it->second->Release();
    m_poolDic.erase(it);
}

void SceneObjectPoolCtrl::ReleaseAll() {
    for (auto& [n, p] : m_poolDic) p->Release();
    m_poolDic.clear();
}

void SceneObjectPoolCtrl::Destroy() {
    ReleaseAll();
    if (GameObject* g = m_root.get()) World::Get().Destroy(g);
    m_root.Reset();
}

PoolManager::~PoolManager() = default;

void PoolManager::Init() {
    GameObject* go = World::Get().Find("PoolManager");
    if (!go) {
        eng::Log::Error("PoolManager: no object-pool object \"PoolManager\" was found");
        return;
    }
    m_root = go;
    // A repeated Init keeps existing controllers together with their pools.
    if (!ModelControler) ModelControler = std::make_unique<SceneObjectPoolCtrl>("Model", go->transform());
    if (!EffectControler) EffectControler = std::make_unique<SceneObjectPoolCtrl>("Effect", go->transform());
    if (!UIControler) UIControler = std::make_unique<SceneObjectPoolCtrl>("UI", go->transform());
}

void PoolManager::Release() {
    // Holds the addresses of the members so that reset acts on them. Destroy has to be called
    // first, as the controller's defaulted destructor does not destroy scene objects.
    for (auto* c : {&ModelControler, &EffectControler, &UIControler})
        if (*c) {
            (*c)->Destroy();
            c->reset();
        }
}

namespace Core {
std::vector<std::shared_ptr<void>>& ObjectPool::Pool(std::type_index t) {
    // shared_ptr<void> still remembers how to delete the real type, which lets one map serve them
    // all.
    static std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> pools;
    return pools[t];
}
std::shared_ptr<std::vector<long long>> ObjectPool::TakeListLong() {
    auto l = Take<std::vector<long long>>();
    // Whatever a reused list still holds is dropped, so the caller starts with an empty one.
    l->clear();
    return l;
}
std::shared_ptr<std::vector<int>> ObjectPool::TakeListInt() {
    auto l = Take<std::vector<int>>();
    l->clear();
    return l;
}
}  // namespace Core

TARVO_REGISTER(RegisterPoolManager) { eng::TypeBuilder<PoolManager>("PoolManager").Doc("Named pools of scene objects (framework)."); }
