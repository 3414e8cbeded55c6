#pragma once
// The logo screen of the logo scene: shows for `logoDurTime` seconds, then loads `NextScene`.
// Both are set in the scene.
#include <string>

#include "engine/core/Component.h"

class LogoPanel : public eng::Component {
public:
    float logoDurTime = 0;
    std::string NextScene;

    void Start() override;
    void LoadGameScene();
};
