/*
 * Turns member pointers into type-erased functions that load, copy, compare and call components by
 * name. Field wraps a data member in lambdas over Codec, which selects the handling of its type at
 * compile time. Method wraps a member function in an invoker that unpacks the argument through
 * ArgAs. TypeBuilder gathers both in one TypeInfo and hands it to the registry on destruction.
 * References are filled by deferred callbacks, so a field must stay at its address between reading
 * and resolving.
 */
#pragma once
// Helpers that describe a component type to the registry. Include only from .cpp files:
//
//   TARVO_REGISTER(RegisterEventMove) {
//       eng::TypeBuilder<EventMove>("EventMove")
//           .Field("speed", &EventMove::speed)
//           .Method<&EventMove::Play>("Play");
//   }
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/LoadContext.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Binding.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

// Non-template readers (implemented in Codec.cpp, where the JSON library is included).
void ReadValue(int& out, const nlohmann::json& j, LoadContext& ctx);
void ReadValue(float& out, const nlohmann::json& j, LoadContext& ctx);
void ReadValue(double& out, const nlohmann::json& j, LoadContext& ctx);
void ReadValue(bool& out, const nlohmann::json& j, LoadContext& ctx);
void ReadValue(std::string& out, const nlohmann::json& j, LoadContext& ctx);
void ReadValue(Vec2& out, const nlohmann::json& j, LoadContext& ctx);
void ReadValue(Vec3& out, const nlohmann::json& j, LoadContext& ctx);
void ReadValue(Color& out, const nlohmann::json& j, LoadContext& ctx);
void ReadEnumValue(int& out, std::type_index type, const nlohmann::json& j, LoadContext& ctx);
void ReadRefValue(const nlohmann::json& j, LoadContext& ctx, std::type_index want, LoadContext::RefApply apply);
void ReadEventValue(BindingListBase& ev, const nlohmann::json& j, LoadContext& ctx);
void CopyEventValue(BindingListBase& dst, const BindingListBase& src, const CopyContext& ctx);
bool SameEventValue(const BindingListBase& a, const BindingListBase& b, const CopyContext& ctx);
// A JSON number that fits an int (whole floats included) or a float; false otherwise.
bool JsonToInt(const nlohmann::json& j, int& out);
bool JsonToFloat(const nlohmann::json& j, float& out);
bool JsonIsArray(const nlohmann::json& j);
size_t JsonSize(const nlohmann::json& j);
const nlohmann::json& JsonAt(const nlohmann::json& j, size_t i);
std::string EnumDesc(std::type_index type);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Elem = T;
};

// Elements of a vector go through Codec again, so lists of references or of lists work without
// extra code. A type with no branch of its own needs a ReadValue overload, assignment and
// operator==, and is described as "value".
template <class V>
struct Codec {
    static void Read(V& out, const nlohmann::json& j, LoadContext& ctx) {
        if constexpr (std::is_enum_v<V>) {
            // Starts from the current value, so the field is kept when ReadEnumValue reports an
            // error without writing v.
            int v = int(out);
            ReadEnumValue(v, typeid(V), j, ctx);
            out = V(v);
        } else if constexpr (IsRef<V>::value) {
            using T = typename IsRef<V>::Target;
            V* slot = &out;
            ReadRefValue(j, ctx, typeid(T), [slot](GameObject* go, Component* comp, std::string& why) -> bool {
                if constexpr (std::is_same_v<T, GameObject>) {
                    *slot = go;
                    return true;
                } else {
                    // A component that came with the reference is cast; otherwise the object is
                    // searched for one. Having an object but no matching component is an error,
                    // while having neither sets the reference to null and succeeds.
                    T* t = comp ? dynamic_cast<T*>(comp) : (go ? go->GetComponent<T>() : nullptr);
                    if (go && !t) {
                        why = "has no component of the expected type";
                        return false;
                    }
                    *slot = t;
                    return true;
                }
            });
        } else if constexpr (IsVector<V>::value) {
            using E = typename IsVector<V>::Elem;
            if (!JsonIsArray(j)) {
                ctx.Error("expected a list");
                return;
            }
            // Clearing first gives each element a fresh default. With resize alone, an entry that
            // cannot be read would keep the value of the old element at that index.
            out.clear();
            out.resize(JsonSize(j));  // sized first: deferred references point into stable storage
            for (size_t i = 0; i < out.size(); ++i) {
                // The index is added to ctx.field while the element is read, so "points" becomes
                // "points[2]", and "points[2][0]" when nested. Restoring it keeps the next element
                // from extending this one's text.
                std::string f = ctx.field;
                ctx.field = f + "[" + std::to_string(i) + "]";
                if constexpr (std::is_same_v<E, bool>) {
                    // std::vector<bool> hands out proxies that cannot bind to bool&, hence the
                    // local variable.
                    bool b = false;
                    Codec<bool>::Read(b, JsonAt(j, i), ctx);
                    out[i] = b;
                } else {
                    Codec<E>::Read(out[i], JsonAt(j, i), ctx);
                }
                ctx.field = f;
            }
        } else if constexpr (std::is_base_of_v<BindingListBase, V>) {
            ReadEventValue(out, j, ctx);
        } else {
            ReadValue(out, j, ctx);
        }
    }
    static void Copy(V& dst, const V& src, const CopyContext& ctx) {
        if constexpr (IsRef<V>::value) {
            using T = typename IsRef<V>::Target;
            // The copy refers to whatever Remap gives for the source's id. The static_cast is
            // unchecked, so that id must belong to an object of type T.
            dst = static_cast<T*>(ResolveObject(ctx.Remap(src.id())));
        } else if constexpr (IsVector<V>::value) {
            using E = typename IsVector<V>::Elem;
            dst.clear();
            dst.resize(src.size());
            for (size_t i = 0; i < src.size(); ++i) {
                if constexpr (std::is_same_v<E, bool>) dst[i] = src[i];
                else Codec<E>::Copy(dst[i], src[i], ctx);
            }
        } else if constexpr (std::is_base_of_v<BindingListBase, V>) {
            CopyEventValue(dst, src, ctx);
        } else {
            dst = src;
        }
    }
    // As in SameEventValue, only the ids of a are remapped, so the argument order matters. Plain
    // values, floats included, are compared exactly.
    static bool Same(const V& a, const V& b, const CopyContext& ctx) {
        if constexpr (IsRef<V>::value) {
            return ctx.Remap(a.id()) == b.id();
        } else if constexpr (IsVector<V>::value) {
            using E = typename IsVector<V>::Elem;
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if constexpr (std::is_same_v<E, bool>) {
                    if (a[i] != b[i]) return false;
                } else if (!Codec<E>::Same(a[i], b[i], ctx)) {
                    return false;
                }
            }
            return true;
        } else if constexpr (std::is_base_of_v<BindingListBase, V>) {
            return SameEventValue(a, b, ctx);
        } else {
            return a == b;
        }
    }
    static std::string Desc() {
        if constexpr (std::is_enum_v<V>) return EnumDesc(typeid(V));
        else if constexpr (IsRef<V>::value) return "reference";
        else if constexpr (IsVector<V>::value) return "list of " + Codec<typename IsVector<V>::Elem>::Desc();
        else if constexpr (std::is_base_of_v<BindingListBase, V>) return "event";
        else if constexpr (std::is_same_v<V, int>) return "int";
        else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) return "float";
        else if constexpr (std::is_same_v<V, bool>) return "bool";
        else if constexpr (std::is_same_v<V, std::string>) return "string";
        else if constexpr (std::is_same_v<V, Vec2>) return "vector2";
        else if constexpr (std::is_same_v<V, Vec3>) return "vector3";
        else if constexpr (std::is_same_v<V, Color>) return "colour";
        else return "value";
    }
};

// Left undefined on purpose: a const member function or one with two parameters matches neither
// specialisation and fails to compile. The return type is free, and the invokers discard the
// result.
template <class F>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
    using Class = C;
    static constexpr int arity = 0;
};
// decay_t strips const and reference, so a parameter of const std::string& is handled as
// std::string.
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    using ArgT = std::decay_t<A>;
    static constexpr int arity = 1;
};

// Types must match exactly: a double parameter is a compile error here, although double fields are
// supported. The assertion depends on A, so it fires only when that branch is instantiated.
template <class A>
constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
    else if constexpr (std::is_enum_v<A>) return ArgKind::Enum;
    else if constexpr (std::is_pointer_v<A>) return ArgKind::Object;
    else static_assert(sizeof(A) == 0, "unsupported argument type for a bindable operation");
}

// Reads the member of Arg that belongs to the kind from ArgKindOf; enums travel in a.i. A pointer
// result is null when the id does not resolve or the component is not found, so bound methods must
// accept null.
template <class A>
A ArgAs(const Arg& a) {
    if constexpr (std::is_same_v<A, bool>) return a.b;
    else if constexpr (std::is_same_v<A, int>) return a.i;
    else if constexpr (std::is_same_v<A, float>) return a.f;
    else if constexpr (std::is_same_v<A, std::string>) return a.s;
    else if constexpr (std::is_enum_v<A>) return A(a.i);
    else {
        using P = std::remove_pointer_t<A>;
        Object* o = ResolveObject(a.obj);
        // A Transform travels as its game object's id, as MakeArg stores it, and is fetched from
        // the object here.
        if constexpr (std::is_same_v<P, Transform>) {
            auto* go = dynamic_cast<GameObject*>(o);
            return go ? go->transform() : nullptr;
        } else if constexpr (std::is_same_v<P, GameObject>) {
            return dynamic_cast<GameObject*>(o);
        } else {
            // The id may name the component itself or the game object that carries it.
            if (auto* c = dynamic_cast<P*>(o)) return c;
            auto* go = dynamic_cast<GameObject*>(o);
            return go ? go->GetComponent<P>() : nullptr;
        }
    }
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(const char* name, const char* fullName = nullptr) {
        info_.name = name;
        info_.fullName = fullName ? fullName : name;
        info_.cpp = typeid(T);
        // Abstract types and those without a default constructor get no create function, which
        // also keeps them out of TypeNameHint's suggestions.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info_.create = [] { return std::unique_ptr<Component>(new T()); };
        info_.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    }
    // Registration happens here, so a chain on a temporary registers at the end of its statement
    // and a named builder at the end of its scope. Copying is deleted because each copy would
    // register the type again.
    ~TypeBuilder() { TypeRegistry::Get().Add(std::move(info_)); }
    TypeBuilder(const TypeBuilder&) = delete;

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Stores only the C++ type; the base pointer that UnknownFieldMessage follows is not set
        // here.
        info_.baseCpp = typeid(B);
        return *this;
    }
    TypeBuilder& Order(int o) {
        info_.executionOrder = o;
        return *this;
    }
    TypeBuilder& Doc(const char* d) {
        info_.doc = d;
        return *this;
    }
    // C is the class that declares the member, which may be a base of T: &Derived::x has type M
    // Base::* when x is declared in Base.
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*mp) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        // The text is fixed now, so an enum field shows its name only if RegisterEnum ran earlier;
        // otherwise it reads just "enum".
        f.typeDesc = Codec<M>::Desc();
        // The casts in these three lambdas are unchecked: callers must pass components that really
        // are of type T or derived from it.
        f.read = [mp](Component* c, const nlohmann::json& j, LoadContext& ctx) { Codec<M>::Read(static_cast<T*>(c)->*mp, j, ctx); };
        f.copy = [mp](Component* d, const Component* s, const CopyContext& ctx) {
            Codec<M>::Copy(static_cast<T*>(d)->*mp, static_cast<const T*>(s)->*mp, ctx);
        };
        f.same = [mp](const Component* a, const Component* b, const CopyContext& ctx) {
            return Codec<M>::Same(static_cast<const T*>(a)->*mp, static_cast<const T*>(b)->*mp, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <auto Fn>
    TypeBuilder& Method(const char* name) {
        using Tr = MethodTraits<decltype(Fn)>;
        using C = typename Tr::Class;
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m;
        m.name = name;
        if constexpr (Tr::arity == 0) {
            m.arg = ArgKind::None;
            m.invoke = [](Object* o, const Arg&) { (static_cast<T*>(static_cast<Component*>(o))->*Fn)(); };
        } else {
            using A = typename Tr::ArgT;
            m.arg = ArgKindOf<A>();
            // Only enums and pointers set argType; ReadEventValue uses it to look up the enum's
            // members or the type of the referenced object.
            if constexpr (std::is_enum_v<A>) {
                m.argType = typeid(A);
                m.argDesc = EnumDesc(typeid(A));
            } else if constexpr (std::is_pointer_v<A>) {
                m.argType = typeid(std::remove_pointer_t<A>);
                m.argDesc = "object";
            } else {
                m.argDesc = Codec<A>::Desc();
            }
            m.invoke = [](Object* o, const Arg& a) { (static_cast<T*>(static_cast<Component*>(o))->*Fn)(ArgAs<A>(a)); };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    TypeInfo info_;
};

// E serves only as the lookup key, which must match the typeid(V) that Codec passes to
// ReadEnumValue.
template <class E>
void RegisterEnum(const char* name, std::vector<std::pair<std::string, int>> members) {
    EnumInfo e;
    e.name = name;
    e.members = std::move(members);
    TypeRegistry::Get().AddEnum(std::move(e), typeid(E));
}

}  // namespace eng

// Declares fn first so that its address can go to a static AutoRegister object, then ends in an
// open function header for the body that follows the macro. Both names are static, so fn has to be
// unique only within its source file. The object is constructed during static initialisation,
// whose order between source files is not fixed.
#define TARVO_REGISTER(fn)                                    \
    static void fn();                                         \
    static const ::eng::AutoRegister fn##_autoreg_(&fn);      \
    static void fn()
