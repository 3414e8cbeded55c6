#pragma once
// Resources by path below the assets folder ("WLevel/...", "Sound/...", "UI/Art/ICON/...").
// A name can never leave that folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Resources {
public:
    static void SetRoot(std::string dir);
    static const std::string& root();
    // Maps a resource name and extension (".json", ".wav", ...) to a file below the root; false for a
    // name that is empty, absolute, has ".." or "\\" parts, control characters, or whose file is missing.
    static bool Resolve(std::string_view name, std::string_view ext, std::string& path);
    static bool Exists(std::string_view name, std::string_view ext);
    static bool ReadText(std::string_view name, std::string_view ext, std::string& out);
    // Reads NAME.json for a loader; false with one message when the name is refused, the file is
    // missing, or it is reached through a link that leads out of the folder.
    static bool ReadJsonAsset(std::string_view name, std::string& out, std::vector<std::string>& errors);
    // True for a name that may be resolved at all (relative, no "."/".." parts, no backslash, colon or
    // control character).
    static bool ValidName(std::string_view name);
    // Loads (and caches) an asset as a prototype tree outside the scene; nullptr with the errors logged.
    static GameObject* LoadAsset(std::string_view name);
    // Like LoadAsset but returns the problems instead of logging them.
    static GameObject* LoadAsset(std::string_view name, std::vector<std::string>& errors);
    // Like LoadAsset, for a prefab instance: an asset of another kind (a scene, a level) is refused.
    static GameObject* LoadPrefab(std::string_view name, std::vector<std::string>& errors);
    static void ClearCache();
    // Changes whenever cached loads go stale (a new root, a cleared cache): caches of other kinds of
    // resource compare it to know when to drop their entries.
    static uint64_t generation();
    // Names (without extension) of the files with `ext` below a folder, recursively, sorted. Entries
    // that cannot be read (a link loop, a link to nowhere) are left out, each named in `problems`.
    static std::vector<std::string> List(std::string_view folder, std::string_view ext, std::vector<std::string>* problems = nullptr);
};

}  // namespace eng
