/*
 * Holds the run-time tables that describe components and enums, looked up by name or by C++ type.
 * Functions queued through AutoRegister run on a later call to Get() and can fill the tables
 * through Add and AddEnum. Add stores just the C++ type of the base, so the type lookups call Link
 * first to turn it into a base pointer. Field, method and IsA searches then walk that chain from
 * the derived type towards Component.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

const std::string* EnumInfo::NameOf(int v) const {
    for (auto& [n, val] : members)
        if (val == v) return &n;
    return nullptr;
}

bool EnumInfo::ValueOf(std::string_view n, int& out) const {
    for (auto& [name, val] : members)
        if (name == n) {
            out = val;
            return true;
        }
    return false;
}

ObjectId CopyContext::Remap(ObjectId id) const {
    auto it = map.find(id.index);
    // The map is keyed by index alone, so the stored original must equal the whole id before the
    // copy is returned. An id from outside the template comes back unchanged and keeps its target.
    if (it != map.end() && it->second.first == id) return it->second.second;
    return id;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // The nearest type is searched first, so a derived field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// Appends every match, derived types first, so overloads stay available to the caller; out is not
// cleared here.
void TypeInfo::FindMethods(std::string_view n, std::vector<const MethodInfo*>& out) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) out.push_back(&m);
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

void TypeInfo::CopyFields(Component* dst, const Component* src, const CopyContext& ctx) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.copy) f.copy(dst, src, ctx);
}

namespace {
std::vector<void (*)()>& pending() {
    // A function-local static is built on first use, so AutoRegister objects in other source files
    // can append to it whatever the static initialisation order.
    static std::vector<void (*)()> v;
    return v;
}
}  // namespace

AutoRegister::AutoRegister(void (*fn)()) { pending().push_back(fn); }

void RunAutoRegistrations() {
    // The list is emptied before the loop, so a function that queues another one cannot disturb
    // the iteration; the new one waits for a later run.
    auto fns = std::move(pending());
    pending().clear();
    for (auto fn : fns) fn();
}

TypeRegistry::TypeRegistry() {
    gameObjectType_ = std::make_unique<TypeInfo>();
    gameObjectType_->name = "GameObject";
    gameObjectType_->fullName = "GameObject";
    MethodInfo setActive;
    setActive.name = "SetActive";
    setActive.arg = ArgKind::Bool;
    setActive.argDesc = "bool";
    setActive.invoke = [](Object* o, const Arg& a) { static_cast<GameObject*>(o)->SetActive(a.b); };
    gameObjectType_->methods.push_back(setActive);
    // Every component can be switched on and off by a binding.
    TypeInfo comp;
    comp.name = "Component";
    comp.fullName = "Component";
    comp.cpp = typeid(Component);
    comp.isInstance = [](const Object* o) { return dynamic_cast<const Component*>(o) != nullptr; };
    MethodInfo en;
    en.name = "SetEnabled";
    en.arg = ArgKind::Bool;
    en.argDesc = "bool";
    en.invoke = [](Object* o, const Arg& a) { static_cast<Component*>(o)->SetEnabled(a.b); };
    comp.methods.push_back(en);
    Add(std::move(comp));
}

TypeRegistry& TypeRegistry::Get() {
    // The registry is never deleted, so it stays usable while other statics are destroyed at exit.
    static TypeRegistry* r = new TypeRegistry();
    // A registration function that calls Get() gets the registry back at once instead of starting
    // a nested run.
    static bool running = false;
    if (!running && !pending().empty()) {
        running = true;
        RunAutoRegistrations();
        running = false;
    }
    return *r;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto t = std::make_unique<TypeInfo>(std::move(info));
    // The heap address stays the same as types_ grows, so the maps and the returned reference can
    // keep it.
    TypeInfo* raw = t.get();
    if (raw->fullName.empty()) raw->fullName = raw->name;
    byName_[raw->name] = raw;
    byCpp_[raw->cpp] = raw;
    types_.push_back(std::move(t));
    linked_ = false;
    return *raw;
}

void TypeRegistry::AddEnum(EnumInfo info, std::type_index cpp) {
    auto e = std::make_unique<EnumInfo>(std::move(info));
    enumByName_[e->name] = e.get();
    enumByCpp_[cpp] = e.get();
    enums_.push_back(std::move(e));
}

void TypeRegistry::Link() const {
    if (linked_) return;
    const TypeInfo* comp = byName_.at("Component");
    for (auto& t : types_) {
        // Component is the root and keeps a null base. Without this skip it would fall back to
        // itself below and every walk up the chain would loop forever.
        if (t.get() == comp) continue;
        auto it = byCpp_.find(t->baseCpp);
        // A base that was not registered falls back to Component, so SetEnabled is still found.
        t->base = it != byCpp_.end() ? it->second : comp;
    }
    linked_ = true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    Link();
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByCpp(std::type_index t) const {
    Link();
    auto it = byCpp_.find(t);
    return it == byCpp_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    auto it = enumByName_.find(std::string(name));
    return it == enumByName_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnumByCpp(std::type_index t) const {
    auto it = enumByCpp_.find(t);
    return it == enumByCpp_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    Link();
    std::vector<const TypeInfo*> v;
    for (auto& t : types_) v.push_back(t.get());
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return v;
}

const TypeInfo& TypeRegistry::GameObjectType() const { return *gameObjectType_; }

}  // namespace eng
