#include "engine/assets/AssetLoader.h"

#include <nlohmann/json.hpp>

#include "engine/assets/LoadContext.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/reflect/NameHint.h"
#include "engine/reflect/Register.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {
using json = nlohmann::json;

namespace {
constexpr int kMaxDepth = 64;
const char* kSceneContainer = "#scene";

bool ReadVec(const json& j, Vec3& out, float defZ, LoadContext& ctx, const char* what) {
    float uniform = 0;
    if (JsonToFloat(j, uniform)) {
        out = {uniform, uniform, defZ == 0 ? 0.0f : uniform};
        return true;
    }
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        float v[3] = {0, 0, defZ};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!JsonToFloat(j[i], v[i])) {
                ctx.Error(std::string("'") + what + "' must hold numbers" + (j[i].is_number() ? ", got " + j[i].dump() : std::string()));
                return false;
            }
        }
        out = {v[0], v[1], v[2]};
        return true;
    }
    ctx.Error(std::string("'") + what + "' must be [x, y] or [x, y, z]" + (j.is_number() ? ", got " + j.dump() : std::string()));
    return false;
}

// The parser's message quotes the text where it stopped: bytes that are not UTF-8 are escaped and the
// quote is cut short, so that the message itself is printable.
std::string Printable(std::string_view msg) {
    std::string out;
    for (size_t i = 0; i < msg.size() && out.size() < 300;) {
        unsigned char c = msg[i];
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= msg.size();
        for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(msg[i + k]) & 0xC0) == 0x80;
        if (ok) {
            out.append(msg.substr(i, n));
            i += n;
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        }
    }
    if (out.size() >= 300) out += "...";
    return out;
}

class Builder {
public:
    Builder(LoadContext& ctx, World& w) : ctx_(ctx), w_(w) {}

    GameObject* Object(const json& j, Transform* parent, int depth, const std::string& parentPath) {
        if (depth > kMaxDepth) {
            ctx_.objectPath = parentPath;
            ctx_.Error("objects nested deeper than 64 levels");
            return nullptr;
        }
        if (!j.is_object()) {
            ctx_.objectPath = parentPath;
            ctx_.Error("an object must be a JSON object");
            return nullptr;
        }
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string();
        GameObject* go = nullptr;
        GameObject* savedRoot = ctx_.refRoot;
        if (j.contains("prefab")) {
            const json& p = j["prefab"];
            ctx_.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
            if (!p.is_string()) {
                ctx_.Error("'prefab' must be a resource name");
                return nullptr;
            }
            std::vector<std::string> perrs;
            GameObject* proto = Resources::LoadAsset(p.get<std::string>(), perrs);
            if (!proto) {
                ctx_.Error("prefab \"" + p.get<std::string>() + "\" could not be loaded" + (perrs.empty() ? "" : ": " + perrs.front()));
                return nullptr;
            }
            go = w_.InstantiatePrototype(proto, parent);
            if (name.empty()) name = go->name();
        } else {
            go = w_.CreatePrototype(name, parent);
        }
        go->SetName(name);
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (depth == 0) path.clear();  // paths are relative to the file's root
        ctx_.objectPath = depth == 0 ? name : path;
        ctx_.component.clear();
        ctx_.field.clear();
        bool isInstance = j.contains("prefab");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            if (k == "name" || k == "prefab" || k == "children" || k == "components" || k == "set") continue;
            if (!Property(go, k, v)) ctx_.Error("unknown key \"" + k + "\"");
        }
        if (j.contains("components")) Components(go, j["components"], isInstance);
        if (j.contains("set")) {
            if (!isInstance) ctx_.Error("\"set\" is only for prefab instances");
            else Overrides(go, j["set"]);
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) ctx_.Error("'children' must be a list");
            else
                for (auto& c : ch) Object(c, go->transform(), depth + 1, depth == 0 ? std::string() : path);
        }
        ctx_.refRoot = savedRoot;
        return go;
    }

private:
    bool Property(GameObject* go, const std::string& k, const json& v) {
        if (k == "active") {
            if (v.is_boolean()) go->SetActive(v.get<bool>());
            else ctx_.Error("'active' must be true or false");
        } else if (k == "layer") {
            int layer = -1;
            if (v.is_string()) layer = Layers::NameToLayer(v.get<std::string>());
            else if (v.is_number_integer() && !JsonToInt(v, layer)) layer = -1;
            // Only scalars are quoted: printing a deeply nested value would recurse without bound.
            if (layer < 0 || layer > 31) ctx_.Error("unknown layer " + (v.is_primitive() ? v.dump() : std::string(v.is_array() ? "(a list)" : "(an object)")));
            else go->SetLayer(layer);
        } else if (k == "pos") {
            Vec3 p;
            if (ReadVec(v, p, 0, ctx_, "pos")) go->transform()->SetLocalPosition(p);
        } else if (k == "rot") {
            Vec3 r;
            float z = 0;
            if (JsonToFloat(v, z)) go->transform()->SetLocalEulerAngles({0, 0, z});
            else if (ReadVec(v, r, 0, ctx_, "rot")) go->transform()->SetLocalEulerAngles(r);
        } else if (k == "scale") {
            Vec3 s;
            if (ReadVec(v, s, 1, ctx_, "scale")) go->transform()->SetLocalScale(s);
        } else {
            return false;
        }
        return true;
    }

    void Fields(Component* c, const TypeInfo& type, const json& j) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type") continue;
            ctx_.field = k;
            if (k == "enabled") {
                if (it.value().is_boolean()) c->SetEnabled(it.value().get<bool>());
                else ctx_.Error("expected true or false");
                continue;
            }
            const FieldInfo* f = type.FindField(k);
            if (!f) {
                ctx_.Error(UnknownFieldMessage(type, k));
                continue;
            }
            ctx_.BeginField(c, f);
            f->read(c, it.value(), ctx_);
            ctx_.BeginField(nullptr, nullptr);
        }
        ctx_.field.clear();
    }

    void Components(GameObject* go, const json& list, bool mergeExisting) {
        if (!list.is_array()) {
            ctx_.Error("'components' must be a list");
            return;
        }
        std::vector<Component*> matched;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& cj = list[i];
            ctx_.component.clear();
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx_.Error("component " + std::to_string(i) + " needs a \"type\"");
                continue;
            }
            std::string tn = cj["type"].get<std::string>();
            ctx_.component = tn;
            const TypeInfo* type = TypeRegistry::Get().Find(tn);
            if (!type || type->name == "Component") {
                ctx_.Error("unknown component type \"" + tn + "\"" + TypeNameHint(tn));
                continue;
            }
            Component* c = nullptr;
            if (mergeExisting)
                for (auto& existing : go->components())
                    if (existing->typeInfo() == type && std::find(matched.begin(), matched.end(), existing.get()) == matched.end()) {
                        c = existing.get();
                        break;
                    }
            if (!c) {
                if (!type->create) {
                    ctx_.Error("component type \"" + tn + "\" cannot be placed (abstract)");
                    continue;
                }
                c = go->AddComponent(*type);
            }
            matched.push_back(c);
            Fields(c, *type, cj);
        }
        ctx_.component.clear();
    }

    void Overrides(GameObject* root, const json& set) {
        if (!set.is_object()) {
            ctx_.Error("'set' must map \"Path:Type\" to fields");
            return;
        }
        std::string base = ctx_.objectPath;
        for (auto it = set.begin(); it != set.end(); ++it) {
            GameObject* go = nullptr;
            Component* comp = nullptr;
            std::string why;
            const TypeInfo* anyComp = nullptr;
            std::string key = it.key();
            ctx_.objectPath = base;
            ctx_.component.clear();
            if (!LoadContext::Lookup(root, key, anyComp, go, comp, why)) {
                ctx_.Error("set \"" + key + "\": " + why);
                continue;
            }
            if (!it.value().is_object()) {
                ctx_.Error("set \"" + key + "\": expected an object of fields");
                continue;
            }
            if (comp) {
                ctx_.component = std::string(comp->TypeName());
                Fields(comp, *comp->typeInfo(), it.value());
            } else {
                for (auto p = it.value().begin(); p != it.value().end(); ++p)
                    if (!Property(go, p.key(), p.value())) ctx_.Error("set \"" + key + "\": unknown key \"" + p.key() + "\"");
            }
        }
        ctx_.objectPath = base;
        ctx_.component.clear();
    }

    LoadContext& ctx_;
    World& w_;
};
// Runs the components' own load-time checks over a finished tree. Paths are relative to the file's
// root, whose own components are reported under its name.
void ValidateTree(GameObject* g, const std::string& path, const std::string& shown, LoadContext& ctx) {
    for (auto& c : g->components()) {
        ctx.objectPath = shown;
        ctx.component = std::string(c->TypeName());
        ctx.field.clear();
        c->Validate(ctx);
    }
    for (size_t i = 0; i < g->transform()->childCount(); ++i) {
        GameObject* ch = g->transform()->GetChild(i)->gameObject();
        std::string p = path.empty() ? ch->name() : path + "/" + ch->name();
        ValidateTree(ch, p, p, ctx);
    }
}
}  // namespace

bool AssetLoader::IsSceneContainer(const GameObject* root) { return root && root->name() == kSceneContainer; }

GameObject* AssetLoader::Build(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    LoadContext ctx(file);
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        // Find the line of the syntax error for the message (a number too large for a double is an
        // out_of_range error, not a parse_error).
        try {
            json again = json::parse(text.begin(), text.end());
            (void)again;
        } catch (const json::exception& e) {
            errors.push_back(file + ": invalid JSON: " + Printable(e.what()));
            return nullptr;
        }
        errors.push_back(file + ": invalid JSON");
        return nullptr;
    }
    if (!doc.is_object()) {
        errors.push_back(file + ": the file must hold one JSON object");
        return nullptr;
    }
    std::string kind = doc.contains("kind") && doc["kind"].is_string() ? doc["kind"].get<std::string>() : "";
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "kind" && it.key() != "root" && it.key() != "objects" && it.key() != "about")
            ctx.Error("unknown top-level key \"" + it.key() + "\"");
    World& w = World::Get();
    Builder b(ctx, w);
    GameObject* root = nullptr;
    if (kind == "scene") {
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            errors.push_back(file + ": a scene needs \"objects\": [...]");
            return nullptr;
        }
        root = w.CreatePrototype(kSceneContainer);
        for (auto& o : doc["objects"]) b.Object(o, root->transform(), 1, std::string());
    } else if (kind == "prefab" || kind == "level") {
        if (!doc.contains("root")) {
            errors.push_back(file + ": a " + kind + " needs a \"root\" object");
            return nullptr;
        }
        root = b.Object(doc["root"], nullptr, 0, std::string());
    } else {
        errors.push_back(file + ": \"kind\" must be \"scene\", \"prefab\" or \"level\"");
        return nullptr;
    }
    if (root) ctx.ResolveRefs(root);
    // Prefabs are checked where they are placed: their open references may be filled by the instance.
    if (root && ctx.ok() && kind != "prefab") ValidateTree(root, "", kind == "scene" ? "" : root->name(), ctx);
    if (!ctx.ok() || !root) {
        if (root) w.DestroyPrototype(root);
        for (auto& e : ctx.errors()) errors.push_back(e);
        if (errors.empty()) errors.push_back(file + ": could not be built");
        return nullptr;
    }
    return root;
}

}  // namespace eng
