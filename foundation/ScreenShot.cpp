/*
 * Saves the rendered frame as a PNG, either when the key goes down or when a caller asks. Both
 * ScreenShotEvent overloads build a name, pass it through PathFor, and render only if that returns
 * a path; an empty path means the name was refused, which is logged.
 */
#include "foundation/ScreenShot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"
#include "engine/render/Renderer.h"
#include "foundation/Util.h"

using eng::Services;

void ScreenShot::Awake() { eng::W().DontDestroyOnLoad(gameObject()); }

void ScreenShot::Update() {
    if (eng::Input::GetKeyDown(kc)) ScreenShotEvent();
}

std::string ScreenShot::NextFileName() const {
    Services& s = Services::Get();
    eng::DateTime t = s.clock().Local();
    // Numbers are not zero-padded: on a 1920 by 1080 screen at 09:05:03 the name ends in
    // "_1920X1080_9_5_3.png".
    return prefix + EChannelTypeName(channelType) +
           Util::Format("_{0}X{1}_", {std::to_string(s.screenWidth), std::to_string(s.screenHeight)}) +
           Util::Format("{0}_{1}_{2}", {std::to_string(t.hour), std::to_string(t.minute), std::to_string(t.second)}) + ".png";
}

std::string ScreenShot::PathFor(const std::string& file) {
    // ".png" alone is what an empty name becomes once the suffix is added. Separators and a
    // leading ".." are refused so the file stays directly in the data folder.
    if (file.empty() || file == ".png" || file.find_first_of("/\\") != std::string::npos || file.rfind("..", 0) == 0) return {};
    // Control characters are refused. Reading bytes as unsigned lets UTF-8 names through, as their
    // bytes of 0x80 and up would be negative in a signed char.
    for (unsigned char c : file)
        if (c < 0x20 || c == 0x7f) return {};
    const std::string& dir = Services::Get().dataDir;
    return dir.empty() ? file : dir + "/" + file;
}

void ScreenShot::ScreenShotEvent() {
    std::string path = PathFor(NextFileName());
    if (path.empty()) {
        eng::Log::Error("ScreenShot: \"" + NextFileName() + "\" is not a plain file name");
        return;
    }
    Services& s = Services::Get();
    eng::Renderer::RenderToPng(path, s.screenWidth, s.screenHeight);
    ++i;
}

void ScreenShot::ScreenShotEvent(const std::string& fileName) {
    std::string path = PathFor(fileName + ".png");
    if (path.empty()) {
        eng::Log::Error("ScreenShot: \"" + fileName + "\" is not a plain file name");
        return;
    }
    Services& s = Services::Get();
    eng::Renderer::RenderToPng(path, s.screenWidth, s.screenHeight);
}

TARVO_REGISTER(RegisterScreenShot) {
    // The key names come from the input module, so assets can name `kc` by text. The cast further
    // down picks the overload without arguments.
    std::vector<std::pair<std::string, int>> keys;
    for (int k = 0; k < int(eng::Key::Count); ++k) keys.emplace_back(eng::Input::KeyName(eng::Key(k)), k);
    eng::RegisterEnum<eng::Key>("KeyCode", keys);
    eng::TypeBuilder<ScreenShot>("ScreenShot")
        .Doc("Development tool: saves a screenshot when the key `kc` goes down.")
        .Field("prefix", &ScreenShot::prefix)
        .Field("channelType", &ScreenShot::channelType)
        .Field("kc", &ScreenShot::kc)
        .Method<static_cast<void (ScreenShot::*)()>(&ScreenShot::ScreenShotEvent)>("ScreenShotEvent");
}
