#pragma once
// Scenes by name ("Main" loads assets/Scenes/Main.json).
#include <string>
#include <vector>

namespace eng {

class SceneLoader {
public:
    // Replaces the scene: every object not marked to survive is destroyed, then the scene's objects are
    // built and woken. False (with the errors logged) when the scene asset is bad or missing; the old
    // scene is then kept.
    static bool LoadScene(const std::string& name);
    static const std::string& current();
    // Every scene name under Scenes/.
    static std::vector<std::string> List();
};

}  // namespace eng
