/*
 * Gathers the messages of one asset load and keeps references as text until the objects they name
 * exist. While fields are read, BeginField marks the owner under which DeferRef queues each
 * reference; afterwards ResolveRefs runs the queue through Lookup and hands every target found to
 * its callback. The public location members are shared state: Error builds its prefix from them,
 * DeferRef copies them, and ResolveRefs swaps the copies back in so that a late message still
 * names the right field.
 */
#include "engine/assets/LoadContext.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

void LoadContext::Error(std::string_view msg) {
    if (quiet && !errors_.empty()) return;
    std::string e = file_;
    if (!objectPath.empty()) e += ": object '" + objectPath + "'";
    if (!component.empty()) e += ": component " + component;
    if (!field.empty()) e += ": field '" + field + "'";
    e += ": ";
    e += msg;
    errors_.push_back(std::move(e));
}

// By the time the queue is resolved the reader has moved on, so the location, `refRoot` and
// `quiet` are copied now.
void LoadContext::DeferRef(std::string ref, const TypeInfo* wantType, RefApply apply) {
    pending_.push_back({std::move(ref), wantType, std::move(apply), objectPath, component, field, refRoot, curComponent_, curField_, quiet});
}

void LoadContext::BeginField(const void* comp, const void* field) {
    curComponent_ = comp;
    curField_ = field;
    if (!comp) return;
    // Both pointers must match, so references queued for other fields of the same component stay.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Pending& p) { return p.ownerComponent == comp && p.ownerField == field; }),
                   pending_.end());
}

bool LoadContext::Lookup(GameObject* root, std::string_view ref, const TypeInfo* wantType, GameObject*& go,
                         Component*& comp, std::string& why) {
    go = nullptr;
    comp = nullptr;
    std::string_view path = ref, typeName;
    // The last colon splits: "A/B:Door" gives path "A/B" and type "Door", while ":Door" has an
    // empty path and so searches the root itself.
    size_t colon = ref.rfind(':');
    if (colon != std::string_view::npos) {
        path = ref.substr(0, colon);
        typeName = ref.substr(colon + 1);
    }
    if (path.empty() || path == ".") go = root;
    else if (Transform* t = root->transform()->Find(path)) go = t->gameObject();
    if (!go) {
        why = "no object at path \"" + std::string(path) + "\"";
        return false;
    }
    const TypeInfo* type = wantType;
    if (!typeName.empty()) {
        const TypeInfo* named = TypeRegistry::Get().Find(typeName);
        if (!named) {
            why = "unknown component type \"" + std::string(typeName) + "\"";
            return false;
        }
        if (wantType && !named->IsA(wantType)) {
            why = named->name + " is not a " + wantType->name;
            return false;
        }
        // The named type may be narrower than the wanted one, so the search below uses it.
        type = named;
    }
    // The first match in component order wins. With no type at all, `comp` stays null and the
    // lookup still succeeds.
    if (type) {
        for (auto& c : go->components())
            if (type->isInstance && type->isInstance(c.get())) {
                comp = c.get();
                break;
            }
        if (!comp) {
            why = "object \"" + std::string(path) + "\" has no " + type->name;
            return false;
        }
    }
    return true;
}

void LoadContext::ResolveRefs(GameObject* root) {
    // Moved out first: a callback that defers another reference then appends to the emptied queue,
    // not to the list being walked.
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& p : list) {
        GameObject* base = p.root ? p.root : root;
        GameObject* go = nullptr;
        Component* comp = nullptr;
        std::string why;
        std::string saveObj = objectPath, saveComp = component, saveField = field;
        const bool saveQuiet = quiet;
        quiet = p.quiet;
        objectPath = p.objectPath;
        component = p.component;
        field = p.field;
        if (!Lookup(base, p.ref, p.want, go, comp, why)) Error("reference \"" + p.ref + "\": " + why);
        else if (!p.apply(go, comp, why)) Error("reference \"" + p.ref + "\": " + why);
        objectPath = saveObj;
        component = saveComp;
        field = saveField;
        quiet = saveQuiet;
    }
}

}  // namespace eng
