/*
 * Builds a tree of prototype objects from the JSON text of a scene, prefab or level. Build parses
 * the text and lets Builder create the objects from the top down, each with its properties,
 * components, overrides and children; then it resolves references and, except for prefabs, runs
 * the components' own checks. Messages collect in one LoadContext, whose objectPath, component and
 * field say what is being read, so they are set before anything that may report. A single message
 * is enough to have the whole tree destroyed and null returned.
 */
#include "engine/assets/AssetLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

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
// Bounds the recursion through nested objects. The message in One spells the number out, so change
// both together.
constexpr int kMaxDepth = 64;
// A repeated piece makes at most this many copies, and a file at most kMaxObjects objects through them
// (repeats inside repeats multiply).
constexpr int kMaxRepeat = 256;
// With 256 copies the highest number is 1000000 + 255 = 1000255, well inside an int.
constexpr int kMaxFirstNumber = 1000000;
constexpr size_t kMaxObjects = 20000;
const char* kSceneContainer = "#scene";

// Accepts one number, two or three. defZ fills a missing z and also decides what one number means:
// with defZ 0 (a position) 3 gives (3, 3, 0), with defZ 1 (a scale) 2 gives (2, 2, 2), and the
// pair [2, 3] as a scale gives (2, 3, 1). On failure the error is already reported and `out` is
// unchanged.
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
        // The lead byte tells the length of the sequence: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4
        // is 14, so three; 0xF0 >> 3 is 30, so four. A stray continuation byte such as 0x80 gets 0
        // and is escaped.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the message is escaped as well. Escaping takes one byte
        // at a time, so that the next byte is tried as a new start.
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
    // The length is tested before each character, so the text can run a few bytes past 300 but
    // does not end inside a character.
    if (out.size() >= 300) out += "...";
    return out;
}

// Counts the object itself and everything below it. It is needed for prefab instances, whose inner
// objects do not pass through One.
size_t CountObjects(const GameObject* g) {
    size_t n = 1;
    for (size_t i = 0; i < g->transform()->childCount(); ++i) n += CountObjects(g->transform()->GetChild(i)->gameObject());
    return n;
}

std::string JoinPath(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

// Object is the way in. It sends an entry with "repeat" to Repeated, which calls One for each
// copy, and One calls Object again for the children, so repeats can nest. objects_ counts over the
// whole file. The two sets hold plain pointers into the tree and are meaningful only while it
// stands.
class Builder {
public:
    Builder(LoadContext& ctx, World& w) : ctx_(ctx), w_(w) {}

    // One object entry: a single object, or the copies of a repeated piece side by side (the first is
    // returned).
    GameObject* Object(const json& j, Transform* parent, int depth, const std::string& parentPath) {
        // A repeated root, an entry nested too deep or one that is not an object goes to One
        // instead, which reports it once and not once per copy.
        if (depth > 0 && depth <= kMaxDepth && j.is_object() && j.contains("repeat")) return Repeated(j, parent, depth, parentPath);
        return One(j, parent, depth, parentPath, nullptr);
    }

    // The second and later copies of repeated pieces: their load-time checks would repeat the first's.
    const std::unordered_set<const GameObject*>& quietCopies() const { return quietCopies_; }

    // Names of copies must not be taken by another object beside them: a path would reach only one.
    void CheckCopyNames(GameObject* parent, const std::string& parentPath) {
        // Runs once the children are complete, as a clash may come from an entry after the repeat.
        // Three copies of "Coin" are named Coin0, Coin1 and Coin2, so a sibling written as "Coin1"
        // is an error. Where no child is a copy, equal names are left alone.
        Transform* t = parent->transform();
        bool any = false;
        for (size_t i = 0; i < t->childCount() && !any; ++i) any = copies_.count(t->GetChild(i)->gameObject()) > 0;
        if (!any) return;
        std::unordered_map<std::string, int> seen;
        for (size_t i = 0; i < t->childCount(); ++i) ++seen[t->GetChild(i)->gameObject()->name()];
        for (size_t i = 0; i < t->childCount(); ++i) {
            GameObject* c = t->GetChild(i)->gameObject();
            if (!copies_.count(c) || seen[c->name()] < 2) continue;
            seen[c->name()] = 0;  // once per name
            ctx_.objectPath = JoinPath(parentPath, c->name());
            ctx_.component.clear();
            ctx_.field.clear();
            ctx_.Error("'repeat' makes a copy named \"" + c->name() + "\" beside another object of that name");
        }
    }

private:
    // `first` is the number in the first copy's name, and `spacing` the step from one copy to the
    // next.
    struct Repeat {
        int count = 0;
        int first = 0;
        double spacing[3] = {0, 0, 0};
    };

    // Goes on after most mistakes, so that one load shows them together. Only a block that is not
    // an object or has no spacing ends it early.
    bool ReadRepeat(const json& r, Repeat& out) {
        if (!r.is_object()) {
            ctx_.Error("'repeat' must be {\"count\": N, \"spacing\": [dx, dy]}");
            return false;
        }
        bool ok = true;
        auto fail = [&](const std::string& msg) {
            ctx_.Error("'repeat': " + msg);
            ok = false;
        };
        auto got = [](const json& v) { return v.is_primitive() ? ", got " + v.dump() : std::string(); };
        for (auto it = r.begin(); it != r.end(); ++it)
            if (it.key() != "count" && it.key() != "spacing" && it.key() != "first") fail("unknown key \"" + it.key() + "\"");
        const std::string countRule = "\"count\" must be a whole number from 1 to " + std::to_string(kMaxRepeat);
        if (!r.contains("count")) fail(countRule);
        else if (!JsonToInt(r["count"], out.count) || out.count < 1 || out.count > kMaxRepeat) fail(countRule + got(r["count"]));
        if (r.contains("first") && (!JsonToInt(r["first"], out.first) || out.first < 0 || out.first > kMaxFirstNumber))
            fail("\"first\" must be a whole number from 0 to " + std::to_string(kMaxFirstNumber) + got(r["first"]));
        if (!r.contains("spacing")) {
            fail("\"spacing\" [dx, dy] is missing");
            return false;
        }
        const json& sp = r["spacing"];
        float check = 0;
        bool shape = sp.is_array() && (sp.size() == 2 || sp.size() == 3);
        // The float only tests that the number can be read as one; the value is kept in double for
        // working out the positions.
        for (size_t i = 0; shape && i < sp.size(); ++i) {
            shape = JsonToFloat(sp[i], check);
            if (shape) out.spacing[i] = sp[i].get<double>();
        }
        if (!shape) fail("\"spacing\" must be [dx, dy] or [dx, dy, dz] in numbers");
        else if (out.spacing[0] == 0 && out.spacing[1] == 0 && out.spacing[2] == 0) fail("\"spacing\" of nothing would put every copy in one place");
        return ok;
    }

    // Returns null when the repeat block is wrong or the first copy cannot be made. When a later
    // copy fails, those made before it stay and the first is returned.
    GameObject* Repeated(const json& j, Transform* parent, int depth, const std::string& parentPath) {
        std::string written = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string();
        // No object exists yet, so the name as written serves as the path in messages about the
        // repeat block.
        ctx_.objectPath = JoinPath(parentPath, written);
        ctx_.component.clear();
        ctx_.field.clear();
        Repeat r;
        if (!ReadRepeat(j["repeat"], r)) return nullptr;
        GameObject* first = nullptr;
        double base[3] = {0, 0, 0};
        const bool wasQuiet = ctx_.quiet;
        for (int i = 0; i < r.count; ++i) {
            const std::string number = std::to_string(r.first + i);
            const size_t errorsBefore = ctx_.errors().size(), objectsBefore = objects_;
            // The outer state is kept in, so that a repeat inside a quiet copy does not make its
            // own first copy speak again.
            ctx_.quiet = wasQuiet || i > 0;
            GameObject* go = One(j, parent, depth, parentPath, &number);
            ctx_.quiet = wasQuiet;
            if (!go) return first;
            copies_.insert(go);
            if (i == 0) {
                first = go;
                if (ctx_.errors().size() > errorsBefore) return first;  // one message, not one per copy
                // The first copy's place as written (in double, as the file gives it), else as built.
                Vec3 p = go->transform()->localPosition();
                base[0] = p.x, base[1] = p.y, base[2] = p.z;
                const json* pos = j.contains("pos") ? &j["pos"] : nullptr;
                if (pos && pos->is_array() && pos->size() <= 3)
                    for (size_t k = 0; k < pos->size(); ++k)
                        if ((*pos)[k].is_number()) base[k] = (*pos)[k].get<double>();
                // What the first copy added to the count, including prefab contents and repeats
                // nested in it.
                const size_t each = objects_ - objectsBefore;
                // Checked before the other copies are built. With 100 objects in each of 256
                // copies and nothing else in the file, 100 + 100 * 255 = 25600 is over the limit,
                // and only the first copy has been made.
                if (objects_ + each * size_t(r.count - 1) > kMaxObjects) {
                    ctx_.objectPath = JoinPath(parentPath, go->name());
                    ctx_.Error("'repeat': " + std::to_string(r.count) + " copies of " + std::to_string(each) + " objects would make more than " +
                               std::to_string(kMaxObjects) + " objects in the file");
                    return first;
                }
                continue;
            }
            // One built this copy from the same entry, so it stands where the first does until it
            // is moved below. With the first at x 1.5 and a spacing of 0.7, copy 3 goes to 1.5 + 3
            // * 0.7 = 3.6. Starting from the first copy each time keeps rounding errors from
            // adding up along the row.
            quietCopies_.insert(go);
            // Copy i stands i spacings from the first, worked out in double.
            double x = base[0] + double(i) * r.spacing[0];
            double y = base[1] + double(i) * r.spacing[1];
            double z = base[2] + double(i) * r.spacing[2];
            go->transform()->SetLocalPosition({float(x), float(y), float(z)});
        }
        return first;
    }

    // A single object; `number` (for the copies of a repeated piece) is appended to its name.
    GameObject* One(const json& j, Transform* parent, int depth, const std::string& parentPath, const std::string* number) {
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
        // A name that is missing or not a string counts as empty here; a prefab instance then
        // takes the prefab's own name.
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
            // The prefab reports into a list of its own, and only its first message is passed on,
            // inside the error for this object.
            GameObject* proto = Resources::LoadPrefab(p.get<std::string>(), perrs);
            if (!proto) {
                ctx_.Error("prefab \"" + p.get<std::string>() + "\" could not be loaded" + (perrs.empty() ? "" : ": " + perrs.front()));
                return nullptr;
            }
            go = w_.InstantiatePrototype(proto, parent);
            // An instance counts with all its objects, so that repeating a large prefab reaches
            // the limit by its real size.
            objects_ += CountObjects(go);
            if (name.empty()) name = go->name();
        } else {
            go = w_.CreatePrototype(name, parent);
            ++objects_;
        }
        // Comes after the prefab's name was filled in, so unnamed copies of a prefab "P" become
        // P0, P1 and so on.
        if (number) name += *number;
        go->SetName(name);
        // Under a root "Level", a child "A" with a child "B" has the paths "A" and "A/B". The
        // root's own path is empty, and messages about it use its name instead.
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (depth == 0) path.clear();  // paths are relative to the file's root
        ctx_.objectPath = depth == 0 ? name : path;
        ctx_.component.clear();
        ctx_.field.clear();
        bool isInstance = j.contains("prefab");
        // Only plain properties are set in this loop. Components, overrides and children follow in
        // that fixed order, wherever their keys stand in the file.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const json& v = it.value();
            if (k == "repeat") {
                if (depth == 0) ctx_.Error("the file's root object cannot be repeated");
                continue;
            }
            if (k == "name" || k == "prefab" || k == "children" || k == "components" || k == "set") continue;
            if (!Property(go, k, v)) ctx_.Error("unknown key \"" + k + "\"");
        }
        if (j.contains("components")) Components(go, j["components"], isInstance);
        // Applied before this entry's own children are built, so the paths in "set" reach the
        // objects of the prefab and not those added beside them here.
        if (j.contains("set")) {
            if (!isInstance) ctx_.Error("\"set\" is only for prefab instances");
            else Overrides(go, j["set"]);
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) ctx_.Error("'children' must be a list");
            else {
                // A failed child has already reported its error, so its result is not needed, and
                // the remaining children are still built to collect their messages.
                for (auto& c : ch) Object(c, go->transform(), depth + 1, depth == 0 ? std::string() : path);
                CheckCopyNames(go, depth == 0 ? std::string() : path);
            }
        }
        ctx_.refRoot = savedRoot;
        return go;
    }

private:
    // False means only that the key is unknown. A bad value is reported here and still returns
    // true, so the caller adds no second message.
    bool Property(GameObject* go, const std::string& k, const json& v) {
        if (k == "active") {
            if (v.is_boolean()) go->SetActive(v.get<bool>());
            else ctx_.Error("'active' must be true or false");
        } else if (k == "layer") {
            // A value that is neither a string nor a whole number leaves -1 and gets the same
            // error as a number outside 0 to 31.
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
            // One number is the angle about z. It has to be tried before ReadVec, which would turn
            // 90 into (90, 90, 0).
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

    // Serves both component entries and "set" overrides. "enabled" is taken for any component
    // before the type's own fields are searched, and a bad field does not stop the ones after it.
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
            // The context knows the component and field only while the value is read; clearing
            // them keeps later work from being tied to this field.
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
        // Existing components already used by an entry. If an instance has one component of a type
        // and the list has two entries for it, the first entry changes that one and the second
        // adds another.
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
            // The base type "Component" itself is refused along with names that are not
            // registered.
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
            // Added components are noted too; otherwise the next entry of the same type would find
            // this one on the object and overwrite it.
            matched.push_back(c);
            Fields(c, *type, cj);
        }
        ctx_.component.clear();
    }

    // Each key names something inside the instance. If Lookup finds a component, the values are
    // its fields; otherwise they are properties of the object, such as "pos" or "active". A wrong
    // entry is reported and the others are still applied.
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
            // Messages are filed under the instance, and the component left by the previous entry
            // is cleared so that a failed lookup is not blamed on it.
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
    size_t objects_ = 0;
    std::unordered_set<const GameObject*> copies_;
    std::unordered_set<const GameObject*> quietCopies_;
};
// Runs the components' own load-time checks over a finished tree. Paths are relative to the file's
// root, whose own components are reported under its name.
void ValidateTree(GameObject* g, const std::string& path, const std::string& shown, LoadContext& ctx,
                  const std::unordered_set<const GameObject*>& quiet) {
    // Being quiet holds for everything below a copy and is put back on the way out, so that the
    // siblings after it report again.
    const bool wasQuiet = ctx.quiet;
    if (quiet.count(g)) ctx.quiet = true;
    for (auto& c : g->components()) {
        ctx.objectPath = shown;
        ctx.component = std::string(c->TypeName());
        ctx.field.clear();
        c->Validate(ctx);
    }
    for (size_t i = 0; i < g->transform()->childCount(); ++i) {
        GameObject* ch = g->transform()->GetChild(i)->gameObject();
        // The container of a scene comes in with an empty path, so the paths in a scene start at
        // the names of its top objects.
        std::string p = path.empty() ? ch->name() : path + "/" + ch->name();
        ValidateTree(ch, p, p, ctx, quiet);
    }
    ctx.quiet = wasQuiet;
}
}  // namespace

// Goes by the name alone, which Build gives to the object it creates to hold a scene's entries.
bool AssetLoader::IsSceneContainer(const GameObject* root) { return root && root->name() == kSceneContainer; }

// Messages are added to `errors`, and kindOut is written only on success. When null is returned,
// nothing that was built here is left for the caller to clean up.
GameObject* AssetLoader::Build(std::string_view text, const std::string& file, std::vector<std::string>& errors, std::string* kindOut) {
    LoadContext ctx(file);
    // With exceptions off, bad text gives a discarded value. Only then is it parsed a second time
    // with exceptions on, to get the message.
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
    // A missing kind, or one that is not a string, becomes empty and ends in the last branch
    // below. An unknown top-level key does not stop the build, but its message makes the result
    // fail at the end.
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
        if (doc["objects"].empty()) {
            errors.push_back(file + ": a scene needs at least one object");
            return nullptr;
        }
        // The container plays the part of the root, so the entries start at depth 1, where
        // "repeat" is allowed, and their paths do not include the container.
        root = w.CreatePrototype(kSceneContainer);
        for (auto& o : doc["objects"]) b.Object(o, root->transform(), 1, std::string());
        b.CheckCopyNames(root, std::string());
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
    // Runs on the finished tree, so that a reference can reach an object that comes later in the
    // file.
    if (root) ctx.ResolveRefs(root);
    // Prefabs are checked where they are placed: their open references may be filled by the instance.
    if (root && ctx.ok() && kind != "prefab") ValidateTree(root, "", kind == "scene" ? "" : root->name(), ctx, b.quietCopies());
    if (!ctx.ok() || !root) {
        // A tree with errors is not handed out even in part.
        if (root) w.DestroyPrototype(root);
        for (auto& e : ctx.errors()) errors.push_back(e);
        if (errors.empty()) errors.push_back(file + ": could not be built");
        return nullptr;
    }
    if (kindOut) *kindOut = kind;
    return root;
}

}  // namespace eng
