// JSON readers behind the field codecs of Register.h.
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/reflect/Register.h"

namespace eng {
using json = nlohmann::json;

namespace {
const char* KindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a bool";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}
// A number too large for the field is an error, not a wrap-around or an infinity.
bool IntOutOfRange(const json& j) { return j.is_number() && !(j.is_number_float() && j.get<double>() != std::floor(j.get<double>())); }
// Writes only the elements present, so callers preset the rest: [1, 2] read as a Vec3 keeps z at
// 0, and [r, g, b] keeps alpha at 1. A failure can leave earlier elements written, so callers read
// into a local array and assign the field only on true.
bool ReadFloats(const json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, const char* what) {
    if (j.is_array() && j.size() >= minN && j.size() <= maxN) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (!JsonToFloat(j[i], out[i])) {
                ctx.Error(std::string("expected numbers in ") + what + (j[i].is_number() ? ", got " + j[i].dump() : std::string()));
                return false;
            }
        }
        return true;
    }
    ctx.Error(std::string("expected ") + what + ", got " + KindName(j));
    return false;
}
}  // namespace

bool JsonToInt(const json& j, int& out) {
    // Tested first because is_number_integer() is also true for unsigned storage, and reading a
    // value above INT64_MAX as int64_t would wrap to a negative number.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(INT_MAX)) return false;
        out = int(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = int(v);
        return true;
    }
    if (j.is_number_float()) {  // "2.0" is a whole number
        double d = j.get<double>();
        // The negated range test also rejects NaN, for which both comparisons are false. It has to
        // precede the cast, since converting an out-of-range double to int is undefined.
        if (!(d >= INT_MIN && d <= INT_MAX) || d != std::floor(d)) return false;
        out = int(d);
        return true;
    }
    return false;
}

bool JsonToFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Compared as double before narrowing: 1e39 is a valid double but exceeds FLT_MAX, so it fails
    // here, as does NaN. Mere rounding, as with 0.1, is no error.
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    out = float(d);
    return true;
}

bool JsonIsArray(const json& j) { return j.is_array(); }
size_t JsonSize(const json& j) { return j.size(); }
const json& JsonAt(const json& j, size_t i) { return j[i]; }

void ReadValue(int& out, const json& j, LoadContext& ctx) {
    if (JsonToInt(j, out)) return;
    if (IntOutOfRange(j)) ctx.Error("integer out of range: " + j.dump());
    else ctx.Error(std::string("expected an integer, got ") + (j.is_number() ? j.dump() : KindName(j)));
}
void ReadValue(float& out, const json& j, LoadContext& ctx) {
    if (JsonToFloat(j, out)) return;
    if (j.is_number()) ctx.Error("number out of range: " + j.dump());
    else ctx.Error(std::string("expected a number, got ") + KindName(j));
}
void ReadValue(double& out, const json& j, LoadContext& ctx) {
    if (j.is_number()) out = j.get<double>();
    else ctx.Error(std::string("expected a number, got ") + KindName(j));
}
void ReadValue(bool& out, const json& j, LoadContext& ctx) {
    if (j.is_boolean()) out = j.get<bool>();
    else ctx.Error(std::string("expected true or false, got ") + KindName(j));
}
void ReadValue(std::string& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) out = j.get<std::string>();
    else ctx.Error(std::string("expected a string, got ") + KindName(j));
}
void ReadValue(Vec2& out, const json& j, LoadContext& ctx) {
    float v[2] = {0, 0};
    if (ReadFloats(j, v, 2, 2, ctx, "[x, y]")) out = {v[0], v[1]};
}
void ReadValue(Vec3& out, const json& j, LoadContext& ctx) {
    float v[3] = {0, 0, 0};
    if (ReadFloats(j, v, 2, 3, ctx, "[x, y] or [x, y, z]")) out = {v[0], v[1], v[2]};
}
void ReadValue(Color& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // The length and digit test above guarantees two hex digits at each position, so stoi
            // cannot throw. "#FF8000" gives 1, 128 / 255 (about 0.5) and 0, with alpha 1.
            auto hex = [&](size_t p) { return float(std::stoi(s.substr(p, 2), nullptr, 16)) / 255.0f; };
            out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        } else {
            ctx.Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"" + s + "\"");
        }
        return;
    }
    float v[4] = {1, 1, 1, 1};
    if (ReadFloats(j, v, 3, 4, ctx, "[r, g, b] or [r, g, b, a]")) out = {v[0], v[1], v[2], v[3]};
}

std::string EnumDesc(std::type_index type) {
    const EnumInfo* e = TypeRegistry::Get().FindEnumByCpp(type);
    return e ? "enum " + e->name : "enum";
}

// Takes a member name or an integer equal to a listed member's value. A float such as 2.0 is
// refused, unlike in int fields, and so is a combination of flags that has no name of its own.
void ReadEnumValue(int& out, std::type_index type, const json& j, LoadContext& ctx) {
    const EnumInfo* e = TypeRegistry::Get().FindEnumByCpp(type);
    if (!e) {
        ctx.Error("enum type is not registered");
        return;
    }
    if (j.is_string()) {
        if (!e->ValueOf(j.get<std::string>(), out)) ctx.Error("\"" + j.get<std::string>() + "\" is not a member of " + e->name);
    } else if (j.is_number_integer()) {
        int v = 0;
        if (JsonToInt(j, v) && e->NameOf(v)) out = v;
        else ctx.Error(j.dump() + " is not a value of " + e->name);
    } else {
        ctx.Error(std::string("expected a member name of ") + e->name + ", got " + KindName(j));
    }
}

// Resolves nothing itself: the string and apply go to ctx. A JSON null returns early, so the field
// keeps what it holds. A null wantType is how a plain game object is requested.
void ReadRefValue(const json& j, LoadContext& ctx, std::type_index want, LoadContext::RefApply apply) {
    if (j.is_null()) return;
    if (!j.is_string()) {
        ctx.Error(std::string("expected a reference \"Path/To/Object\" or \"Path:Type\", got ") + KindName(j));
        return;
    }
    const TypeInfo* wantType = want == typeid(GameObject) ? nullptr : TypeRegistry::Get().FindByCpp(want);
    ctx.DeferRef(j.get<std::string>(), wantType, std::move(apply));
}

namespace {
// "Path/To:Type.Method", "Path.Method" (object operation), ":Type.Method" (the root's component).
bool SplitCall(const std::string& s, std::string& path, std::string& type, std::string& method) {
    // Splitting at the last dot, then at the last colon, lets object names contain dots:
    // "Hall/Door.2:Lever.Open" gives path "Hall/Door.2", type "Lever" and method "Open". "Door."
    // and "Door:.Open" are refused.
    size_t dot = s.rfind('.');
    if (dot == std::string::npos || dot + 1 >= s.size()) return false;
    method = s.substr(dot + 1);
    std::string target = s.substr(0, dot);
    size_t colon = target.rfind(':');
    if (colon == std::string::npos) {
        path = target;
        type.clear();
    } else {
        path = target.substr(0, colon);
        type = target.substr(colon + 1);
        if (type.empty()) return false;
    }
    return true;
}

// Tests the JSON kind and number range only. 2.0 does not fit an Int, so with both overloads
// present it goes to the Float one. For an Enum a string passes here, and ReadEnumValue checks its
// membership later. A method without a parameter fits no constant.
bool ArgFits(const MethodInfo& m, const json& a) {
    int v = 0;
    float f = 0;
    switch (m.arg) {
        case ArgKind::Bool: return a.is_boolean();
        case ArgKind::Int: return a.is_number_integer() && JsonToInt(a, v);
        case ArgKind::Float: return JsonToFloat(a, f);
        case ArgKind::String: return a.is_string();
        case ArgKind::Enum: return a.is_string() || (a.is_number_integer() && JsonToInt(a, v));
        case ArgKind::Object: return a.is_string() || a.is_null();
        default: return false;
    }
}
}  // namespace

// Replaces the persistent calls of ev. For each entry it splits the call text, finds the operation
// by name and picks an overload from the constant or the event's own argument. A bad entry is
// reported and skipped while the others are kept; a value that is not a list leaves the old calls
// in place.
void ReadEventValue(BindingListBase& ev, const json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error(std::string("expected a list of calls, got ") + KindName(j));
        return;
    }
    ev.ClearPersistent();
    // Calls are filled in after the tree is complete; slots are reserved now to keep their order.
    for (size_t i = 0; i < j.size(); ++i) {
        const json& b = j[i];
        std::string call;
        const json* arg = nullptr;
        if (b.is_string()) {
            call = b.get<std::string>();
        } else if (b.is_object() && b.contains("call") && b["call"].is_string()) {
            call = b["call"].get<std::string>();
            bool badKey = false;
            for (auto it = b.begin(); it != b.end(); ++it)
                if (it.key() != "call" && it.key() != "arg") {
                    ctx.Error("call " + std::to_string(i) + ": unknown key \"" + it.key() + "\"");
                    badKey = true;
                }
            if (badKey) continue;  // a misspelt "arg" would otherwise also report the argument as missing
            if (b.contains("arg")) arg = &b["arg"];
        } else {
            ctx.Error("call " + std::to_string(i) + ": expected \"Path:Type.Method\" or {\"call\": ..., \"arg\": ...}");
            continue;
        }
        std::string path, typeName, method;
        if (!SplitCall(call, path, typeName, method)) {
            ctx.Error("call \"" + call + "\": expected \"Path:Type.Method\" or \"Path.SetActive\"");
            continue;
        }
        const TypeInfo* type = typeName.empty() ? &TypeRegistry::Get().GameObjectType() : TypeRegistry::Get().Find(typeName);
        if (!type) {
            ctx.Error("call \"" + call + "\": unknown component type \"" + typeName + "\"");
            continue;
        }
        std::vector<const MethodInfo*> cands;
        type->FindMethods(method, cands);
        if (cands.empty()) {
            ctx.Error("call \"" + call + "\": " + type->name + " has no operation \"" + method + "\"");
            continue;
        }
        const MethodInfo* chosen = nullptr;
        bool hasConst = false;
        if (arg) {
            // The first fit wins, so the order given by FindMethods decides when 2 suits both an
            // Int and a Float overload.
            for (auto* m : cands)
                if (ArgFits(*m, *arg)) {
                    chosen = m;
                    break;
                }
            hasConst = true;
        } else {
            // Without a constant, an overload taking the kind that Invoke passes is preferred,
            // then one without a parameter. For an int event, Set(int) receives the value and
            // Set() ignores it; Set(float) alone is an error, because kinds are not converted.
            ArgKind dyn = ev.dynamicArg();
            for (auto* m : cands)
                if (dyn != ArgKind::None && m->arg == dyn) chosen = m;
            if (!chosen)
                for (auto* m : cands)
                    if (m->arg == ArgKind::None) chosen = m;
        }
        if (!chosen) {
            std::string want;
            for (auto* m : cands) want += (want.empty() ? "" : " or ") + (m->arg == ArgKind::None ? std::string("no argument") : m->argDesc);
            ctx.Error("call \"" + call + "\": " + method + " takes " + want + (arg ? "; the given arg does not fit" : "; give \"arg\""));
            continue;
        }
        PersistentCall pc;
        pc.method = chosen;
        pc.hasConst = hasConst;
        if (hasConst) {
            Arg& a = pc.constArg;
            a.kind = chosen->arg;
            // ArgFits has accepted the JSON, so these reads cannot meet a wrong kind. Object falls
            // to default, its id being set by the second callback below.
            switch (chosen->arg) {
                case ArgKind::Bool: a.b = arg->get<bool>(); break;
                case ArgKind::Int: JsonToInt(*arg, a.i); break;
                case ArgKind::Float: JsonToFloat(*arg, a.f); break;
                case ArgKind::String: a.s = arg->get<std::string>(); break;
                case ArgKind::Enum: {
                    int v = 0;
                    ReadEnumValue(v, chosen->argType, *arg, ctx);
                    a.i = v;
                    break;
                }
                default: break;
            }
        }
        // The callbacks hold an index because later additions may reallocate the vector. It comes
        // from the list size, not from i, since skipped entries take no slot: if entry 1 of 0 to 2
        // is bad, entry 2 gets slot 1. Until the callbacks have run, ev must stay at its address
        // and keep its calls.
        size_t slot = ev.persistent().size();
        ev.AddPersistent(pc);
        BindingListBase* evp = &ev;
        const TypeInfo* want = typeName.empty() ? nullptr : type;
        ctx.DeferRef(path, want, [evp, slot, want](GameObject* go, Component* comp, std::string& why) {
            auto& calls = const_cast<std::vector<PersistentCall>&>(evp->persistent());
            if (want && !comp) {
                why = "has no " + want->name;
                return false;
            }
            calls[slot].target = want ? comp->id() : go->id();
            return true;
        });
        // A null constant needs no lookup and leaves the id unset. If a string leads to an object
        // but no component, the object's id is stored and ArgAs looks for the component on it when
        // the call runs.
        if (hasConst && chosen->arg == ArgKind::Object && arg->is_string()) {
            std::string r = arg->get<std::string>();
            const TypeInfo* argType = TypeRegistry::Get().FindByCpp(chosen->argType);
            ctx.DeferRef(r, argType, [evp, slot](GameObject* go, Component* comp, std::string&) {
                auto& calls = const_cast<std::vector<PersistentCall>&>(evp->persistent());
                calls[slot].constArg.obj = comp ? comp->id() : go->id();
                return true;
            });
        }
    }
}

// Copies persistent calls only; the run-time listeners of dst stay as they are. dst must be a
// different list from src, since it is cleared first.
void CopyEventValue(BindingListBase& dst, const BindingListBase& src, const CopyContext& ctx) {
    dst.ClearPersistent();
    for (PersistentCall c : src.persistent()) {
        c.target = ctx.Remap(c.target);
        if (c.constArg.kind == ArgKind::Object) c.constArg.obj = ctx.Remap(c.constArg.obj);
        dst.AddPersistent(c);
    }
}

// Only the ids of a pass through ctx.Remap, so a must be the side the context maps from, and
// swapping the arguments can change the result. Calls have to match in order too.
bool SameEventValue(const BindingListBase& a, const BindingListBase& b, const CopyContext& ctx) {
    const auto &pa = a.persistent(), &pb = b.persistent();
    if (pa.size() != pb.size()) return false;
    for (size_t i = 0; i < pa.size(); ++i) {
        const PersistentCall &x = pa[i], &y = pb[i];
        if (ctx.Remap(x.target) != y.target || x.method != y.method || x.hasConst != y.hasConst) return false;
        const Arg &u = x.constArg, &v = y.constArg;
        if (u.kind != v.kind || u.b != v.b || u.i != v.i || u.f != v.f || u.s != v.s) return false;
        if (u.kind == ArgKind::Object && ctx.Remap(u.obj) != v.obj) return false;
    }
    // Listeners are compared by number alone, not by receiver or method.
    return a.listenerCount() == b.listenerCount();
}

}  // namespace eng
