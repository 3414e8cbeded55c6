#pragma once
// Development tool: saves a screenshot when its key goes down (or when asked). Files go to the data
// folder (the current folder when there is none) and are named
// prefix + channel + "_{width}X{height}_" + "{hour}_{minute}_{second}" + ".png".
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "shell/Enums.h"

class ScreenShot : public eng::Component {
public:
    std::string prefix;
    EChannelType channelType = EChannelType::None;
    eng::Key kc = eng::Key::S;
    int i = 0;  // screenshots taken

    void Awake() override;
    void Update() override;
    void ScreenShotEvent();
    // Saves to fileName + ".png".
    void ScreenShotEvent(const std::string& fileName);
    // The name the next ScreenShotEvent() uses (without the folder).
    std::string NextFileName() const;
    // Where a name is saved; empty for a name that is not a plain file name.
    static std::string PathFor(const std::string& file);
};
