#include "foundation/ScreenShot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

void ScreenShot::Awake() { eng::W().DontDestroyOnLoad(gameObject()); }

void ScreenShot::Update() {
    if (eng::Input::GetKeyDown(kc)) ScreenShotEvent();
}

std::string ScreenShot::AutoFileName() const {
    eng::DateTime t = eng::Services::Get().clock().Local();
    return prefix + EChannelTypeName(channelType) + "_" + std::to_string(eng::Camera::ScreenWidth()) + "X" +
           std::to_string(eng::Camera::ScreenHeight()) + "_" + std::to_string(t.hour) + "_" + std::to_string(t.minute) + "_" +
           std::to_string(t.second) + ".png";
}

void ScreenShot::ScreenShotEvent() {
    if (Save(AutoFileName())) ++i;
}

void ScreenShot::ScreenShotEvent(const std::string& fileName) {
    if (Save(fileName + ".png")) ++i;
}

bool ScreenShot::Save(const std::string& file) {
    eng::SdlWindow& win = eng::SdlWindow::Get();
    bool ok = win.isOpen() ? win.Screenshot(file) : eng::Renderer::RenderToPng(file, eng::Camera::ScreenWidth(), eng::Camera::ScreenHeight());
    if (!ok) eng::Log::Error("ScreenShot: could not save " + file);
    return ok;
}

TARVO_REGISTER(RegisterScreenShot) {
    std::vector<std::pair<std::string, int>> keys;
    for (int k = 1; k < int(eng::Key::Count); ++k) keys.emplace_back(eng::Input::KeyName(eng::Key(k)), k);
    eng::RegisterEnum<eng::Key>("KeyCode", std::move(keys));
    eng::TypeBuilder<ScreenShot>("ScreenShot")
        .Doc("Development tool: saves a screenshot on a key press.")
        .Field("prefix", &ScreenShot::prefix)
        .Field("channelType", &ScreenShot::channelType)
        .Field("kc", &ScreenShot::kc)
        .Method<static_cast<void (ScreenShot::*)()>(&ScreenShot::ScreenShotEvent)>("ScreenShotEvent");
}
