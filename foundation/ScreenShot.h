#pragma once
// Development tool: saves a screenshot when its key goes down (S by default) or on ScreenShotEvent().
// Files are named prefix + channel + "_{w}X{h}_" + "{hour}_{minute}_{second}" + ".png".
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
    void ScreenShotEvent(const std::string& fileName);  // saves fileName + ".png"
    // The file name ScreenShotEvent() uses now.
    std::string AutoFileName() const;

private:
    bool Save(const std::string& file);
};
