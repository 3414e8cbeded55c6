#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {
std::string& cur() {
    static std::string s;
    return s;
}
}  // namespace

bool SceneLoader::LoadScene(const std::string& name) {
    std::vector<std::string> errors;
    GameObject* proto = Resources::LoadAsset("Scenes/" + name, errors);
    if (!proto) {
        for (auto& e : errors) Log::Error(e);
        return false;
    }
    World& w = World::Get();
    w.ClearScene();
    // A scene file is a container: its children become the scene's roots. They are copied so that the
    // cached prototype stays intact for a later reload.
    GameObject* copy = w.InstantiatePrototype(proto, nullptr);
    std::vector<GameObject*> roots;
    if (AssetLoader::IsSceneContainer(copy)) {
        for (size_t i = 0; i < copy->transform()->childCount(); ++i) roots.push_back(copy->transform()->GetChild(i)->gameObject());
    } else {
        roots.push_back(copy);
    }
    if (roots.empty()) {  // the loader refuses an empty scene; a container is never left behind
        w.DestroyPrototype(copy);
        Log::Error("Scenes/" + name + ".json: a scene needs at least one object");
        return false;
    }
    for (GameObject* r : roots) r->transform()->SetParent(nullptr, false);
    if (copy != roots.front()) w.DestroyPrototype(copy);
    // Creation steps of every object run before any start step, in execution order across the roots.
    w.AdoptAll(roots);
    cur() = name;
    return true;
}

const std::string& SceneLoader::current() { return cur(); }

std::vector<std::string> SceneLoader::List() {
    std::vector<std::string> out;
    for (auto& n : Resources::List("Scenes", ".json")) out.push_back(n.substr(n.find('/') + 1));
    return out;
}

}  // namespace eng
