/*
 * Turns resource names into files below one root folder and keeps the asset trees built from them.
 * Lookups go through Resolve, which checks the spelling of the name first and then where the file
 * really lies once links are followed. LoadAsset adds a cache and a stack of loads in progress on
 * top, and LoadPrefab filters its result by the kind recorded beside the cached tree. All of it
 * shares one static State without locking, and replacing the root or clearing the cache raises the
 * generation number.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
struct State {
    std::string root = "assets";
    // Root with links resolved, compared against in InsideRoot. Empty until SetRoot has run, which
    // Resolve triggers on first use.
    std::string canonRoot;
    std::unordered_map<std::string, Ref<GameObject>> cache;
    std::unordered_map<std::string, std::string> kinds;  // "scene", "prefab" or "level" of each cached asset
    std::vector<std::string> loading;  // prefab stack, to refuse cycles
    uint64_t generation = 1;
};
State& st() {
    static State s;
    return s;
}

bool NameIsSafe(std::string_view name) {
    if (name.empty() || name.size() > 512 || name.front() == '/') return false;
    size_t start = 0;
    // `<=` lets a trailing slash be seen: for "a/" the second pass starts at 2, the size, and
    // finds an empty segment, which is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view seg = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Unsigned, because a UTF-8 byte above 0x7f could be negative as plain char and would then
    // count as a control character.
    for (unsigned char c : name)
        if (c < 0x20 || c == '\\' || c == ':' || c == 0x7f) return false;
    return true;
}

// A canonical path is inside the canonical root only when the root is followed by a separator: a
// sibling "assets_evil" shares the root's spelling without being below it.
bool InsideRoot(const std::string& canon, const std::string& root) {
    // With root "/g/assets" (9 characters), "/g/assets/a.json" passes since index 9 is '/'. The
    // root itself is refused, as is everything while the root is empty.
    if (root.empty() || canon.size() <= root.size() || canon.compare(0, root.size(), root) != 0) return false;
    return root.back() == '/' || canon[root.size()] == '/';
}
}  // namespace

void Resources::SetRoot(std::string dir) {
    State& s = st();
    s.root = std::move(dir);
    std::error_code ec;
    // On failure this overload yields an empty path, so Resolve refuses every file and tries
    // SetRoot again on its next call.
    s.canonRoot = fs::weakly_canonical(fs::path(s.root), ec).string();
    s.cache.clear();
    s.kinds.clear();
    ++s.generation;
}

const std::string& Resources::root() { return st().root; }

bool Resources::Resolve(std::string_view name, std::string_view ext, std::string& path) {
    if (!NameIsSafe(name)) return false;
    State& s = st();
    // SetRoot takes its argument by value, so passing the member it overwrites is fine. This also
    // clears the cache and raises the generation.
    if (s.canonRoot.empty()) SetRoot(s.root);
    fs::path p = fs::path(s.root) / (std::string(name) + std::string(ext));
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return false;
    // Links must not lead out of the assets folder either.
    std::string canon = fs::weakly_canonical(p, ec).string();
    if (ec || !InsideRoot(canon, s.canonRoot)) return false;
    // The caller gets the path as spelled under the root, not the canonical one. On every failure
    // `path` is left untouched.
    path = p.string();
    return true;
}

bool Resources::Exists(std::string_view name, std::string_view ext) {
    std::string p;
    return Resolve(name, ext, p);
}

bool Resources::ReadText(std::string_view name, std::string_view ext, std::string& out) {
    std::string p;
    if (!Resolve(name, ext, p)) return false;
    // Binary mode keeps the bytes as they are, with no newline translation.
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

bool Resources::ValidName(std::string_view name) { return NameIsSafe(name); }

bool Resources::ReadJsonAsset(std::string_view name, std::string& out, std::vector<std::string>& errors) {
    std::string key(name);
    if (!NameIsSafe(name)) {
        errors.push_back("\"" + key + "\": not a valid resource name");
        return false;
    }
    if (!ReadText(name, ".json", out)) {
        std::error_code ec;
        // The name is safe: a file that is there but refused is reached through a link.
        bool present = fs::is_regular_file(fs::path(st().root) / (key + ".json"), ec);
        errors.push_back(key + (present ? ".json: leads out of the assets folder" : ".json: no such asset"));
        return false;
    }
    return true;
}

GameObject* Resources::LoadAsset(std::string_view name, std::vector<std::string>& errors) {
    State& s = st();
    std::string key(name);
    auto it = s.cache.find(key);
    if (it != s.cache.end()) {
        // An entry whose reference has become null is dropped, and the asset is built again from
        // its file.
        if (GameObject* g = it->second.get()) return g;
        s.cache.erase(it);
    }
    // If building A asks for B and B asks for A, A is still on the stack but not yet cached, so
    // the inner request fails here instead of recursing forever.
    if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
        errors.push_back(key + ".json: prefab includes itself");
        return nullptr;
    }
    std::string text;
    if (!ReadJsonAsset(name, text, errors)) return nullptr;
    // Must be pushed before Build, which may come back here for nested prefabs, and popped whether
    // or not it succeeds.
    s.loading.push_back(key);
    std::string kind;
    GameObject* root = AssetLoader::Build(text, key + ".json", errors, &kind);
    s.loading.pop_back();
    // Only successful builds are cached; a failed asset is read and reported again on the next
    // request.
    if (root) {
        s.cache[key] = root;
        s.kinds[key] = kind;
    }
    return root;
}

// The kind is known only after a full load, so an asset refused here has still been built and
// stays cached for LoadAsset.
GameObject* Resources::LoadPrefab(std::string_view name, std::vector<std::string>& errors) {
    GameObject* g = LoadAsset(name, errors);
    if (!g) return nullptr;
    auto it = st().kinds.find(std::string(name));
    const std::string kind = it != st().kinds.end() ? it->second : std::string();
    if (kind == "prefab") return g;
    errors.push_back(std::string(name) + ".json: is a " + (kind.empty() ? std::string("file of another kind") : kind) + ", not a prefab");
    return nullptr;
}

GameObject* Resources::LoadAsset(std::string_view name) {
    std::vector<std::string> errors;
    GameObject* g = LoadAsset(name, errors);
    for (auto& e : errors) Log::Error(e);
    return g;
}

void Resources::ClearCache() {
    State& s = st();
    // The prototypes are destroyed while the cache can still list them; without a World the
    // entries are simply dropped.
    if (World::Exists())
        for (auto& [k, r] : s.cache)
            if (GameObject* g = r.get()) World::Get().DestroyPrototype(g);
    s.cache.clear();
    s.kinds.clear();
    ++s.generation;
}

uint64_t Resources::generation() { return st().generation; }

// Names are relative to the assets root, not to `folder`: listing "UI" for ".json" turns
// "UI/x.json" into "UI/x". A folder that does not exist gives an empty list and no problem entry.
std::vector<std::string> Resources::List(std::string_view folder, std::string_view ext, std::vector<std::string>* problems) {
    std::vector<std::string> out;
    State& s = st();
    fs::path base = fs::path(s.root);
    fs::path dir = folder.empty() ? base : base / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    // Remembered so that the final sort leaves messages the caller already had in their place.
    const size_t problemsBefore = problems ? problems->size() : 0;
    // Advancing through increment(ec) ends the walk on an error instead of throwing; names found
    // until then are kept and the error is reported after the loop.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string p = it->path().string();
        if (p.size() < ext.size() || p.compare(p.size() - ext.size(), ext.size(), ext) != 0) continue;
        // Lexically: a link keeps its own name (fs::relative would follow it).
        std::string rel = it->path().lexically_relative(base).generic_string();
        // Separate from `ec`, so one unreadable entry is skipped without ending the whole walk.
        std::error_code fec;
        const bool regular = it->is_regular_file(fec);
        if (fec) {  // a link loop or a link to nowhere
            if (problems) problems->push_back(rel + ": cannot be read (" + fec.message() + ")");
            continue;
        }
        if (!regular) continue;
        // Only the last extension is dropped: "X.win.replay" stays apart from "X.json".
        out.push_back(rel.substr(0, rel.size() - ext.size()));
    }
    if (ec && problems) problems->push_back(dir.lexically_relative(base).generic_string() + ": cannot be listed (" + ec.message() + ")");
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    if (problems) std::sort(problems->begin() + std::ptrdiff_t(problemsBefore), problems->end());
    return out;
}

}  // namespace eng
