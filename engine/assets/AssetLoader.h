#pragma once
// Builds object trees from the JSON asset format (docs/assets.md).
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class AssetLoader {
public:
    // Parses `text` (the contents of `file`) into a prototype tree. On any problem the partial tree is
    // dropped, nullptr is returned and every problem is in `errors`, each naming file, object, component
    // and field.
    static GameObject* Build(std::string_view text, const std::string& file, std::vector<std::string>& errors, std::string* kind = nullptr);
    // For scene files: true when the root is a scene container whose children become the scene's roots.
    static bool IsSceneContainer(const GameObject* root);
};

}  // namespace eng
