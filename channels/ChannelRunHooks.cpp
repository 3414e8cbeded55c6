// The channel services' options of a run of tarvo, the launcher a channel starts in, and what the
// launcher reports.
#include <nlohmann/json.hpp>

#include "channels/ChannelProfile.h"
#include "channels/HykbSDK.h"
#include "channels/HykbServices.h"
#include "channels/ServiceSettings.h"
#include "engine/assets/Resources.h"
#include "engine/reflect/Register.h"
#include "shell/RunHooks.h"

TARVO_REGISTER(RegisterChannelRunHooks) {
    RunHooks& h = RunHooks::Get();
    // The order decides which value wins: the outcomes go back to plain success before the option
    // text replaces the anti-addiction one, and the settings go back to their defaults before the
    // file and then the environment are applied. With both strings empty, the run gets the
    // defaults plus the environment. On false, `error` is prefixed with the option that caused it.
    h.channelServices = [](const std::string& antiAddiction, const std::string& settingsFile, std::string& error) {
        HykbServices::Reset();
        if (!antiAddiction.empty() && !HykbServices::ParseOutcome(antiAddiction, HykbServices::AntiAddictionOutcome(), error)) {
            error = "--anti-addiction: " + error;
            return false;
        }
        ServiceSettings& s = ServiceSettings::Current();
        s = ServiceSettings{};
        if (!settingsFile.empty() && !s.LoadFile(settingsFile, error)) {
            error = "--channel-settings: " + error;
            return false;
        }
        s.ApplyEnvironment();
        return true;
    };
    h.startScene = [](int channel) {
        // The range is tested before the cast, so a number outside the enum yields "" (the main
        // scene) and does not reach Of().
        if (channel < 0 || channel > int(EChannelType::None)) return std::string();
        return ChannelProfile::Of(EChannelType(channel)).launcherScene;
    };
    h.report.push_back([](nlohmann::ordered_json& r) {
        const LauncherRecord& rec = HYKBManager::record;
        if (!rec.ran) return;
        r["launcher"] = {{"shown", rec.uiShown}, {"check", rec.check}};
    });
}
