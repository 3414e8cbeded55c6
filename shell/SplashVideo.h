#pragma once
// Splash scene: plays a movie full screen, then loads the main scene.
#include <string>

#include "engine/core/Component.h"

// Replaces the scene with `name` once the current frame's hooks have run (a component must not
// destroy its own scene from inside its hook). A missing or bad scene is logged and the old one stays.
void LoadSceneSoon(const std::string& name);

class SplashVideo : public eng::Component {
public:
    std::string videoUrl;
    std::string mainScene;
    void Start() override;
};

// Level-authoring harness: runs a level without the menus.
class ZLevelEditor : public eng::Component {
public:
    eng::Ref<eng::GameObject> uiRoot, uiBG, unit;
    bool test = false;
    void Start() override;
};
