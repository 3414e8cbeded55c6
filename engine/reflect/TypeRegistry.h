#pragma once
// Run-time type information for components: serialised fields, bindable operations, enums.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace eng {

class Component;
class GameObject;
class LoadContext;

enum class ArgKind { None, Bool, Int, Float, String, Enum, Object };

// A constant or run-time argument of a bound call.
struct Arg {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    ObjectId obj;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    const std::string* NameOf(int v) const;
    bool ValueOf(std::string_view name, int& out) const;
};

// Maps original ids to copies while a template is instantiated.
struct CopyContext {
    std::unordered_map<uint32_t, std::pair<ObjectId, ObjectId>> map;  // original index -> (original, copy)
    ObjectId Remap(ObjectId id) const;
};

struct FieldInfo {
    std::string name;
    std::string typeDesc;
    std::function<void(Component*, const nlohmann::json&, LoadContext&)> read;
    std::function<void(Component*, const Component*, const CopyContext&)> copy;
    // True when both components hold the same value; a reference is the same when `ctx` maps the
    // first's target to the second's (two trees compared object for object).
    std::function<bool(const Component*, const Component*, const CopyContext&)> same;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::type_index argType = typeid(void);  // enum or object type for checks
    std::string argDesc;
    std::function<void(Object*, const Arg&)> invoke;
};

struct TypeInfo {
    std::string name;      // as written in assets
    std::string fullName;  // namespace-qualified, e.g. "VeskEvent.EventManager"
    std::type_index cpp = typeid(void);
    std::type_index baseCpp = typeid(void);
    const TypeInfo* base = nullptr;
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<bool(const Object*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::string doc;

    // Searches this type and its bases.
    const FieldInfo* FindField(std::string_view name) const;
    void FindMethods(std::string_view name, std::vector<const MethodInfo*>& out) const;
    bool IsA(const TypeInfo* other) const;
    void CopyFields(Component* dst, const Component* src, const CopyContext& ctx) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    TypeInfo& Add(TypeInfo info);
    void AddEnum(EnumInfo info, std::type_index cpp);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* FindByCpp(std::type_index t) const;
    const EnumInfo* FindEnum(std::string_view name) const;
    const EnumInfo* FindEnumByCpp(std::type_index t) const;
    // Types in registration-independent (sorted by name) order.
    std::vector<const TypeInfo*> Types() const;
    // Built-in operations bindable on any game object ("SetActive").
    const TypeInfo& GameObjectType() const;

private:
    TypeRegistry();
    void Link() const;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byCpp_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::unordered_map<std::string, EnumInfo*> enumByName_;
    std::unordered_map<std::type_index, EnumInfo*> enumByCpp_;
    std::unique_ptr<TypeInfo> gameObjectType_;
    mutable bool linked_ = false;
};

// Registration functions run before main; a static library keeps them when linked whole.
struct AutoRegister {
    explicit AutoRegister(void (*fn)());
};
void RunAutoRegistrations();

}  // namespace eng
