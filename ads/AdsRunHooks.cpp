// What a run of tarvo reports about ads, and --ads.
#include <memory>
#include <nlohmann/json.hpp>

#include "ads/ScriptedAdNetwork.h"
#include "ads/SDKManagerV2.h"
#include "engine/reflect/Register.h"
#include "shell/RunHooks.h"

TARVO_REGISTER(RegisterAdsRunHooks) {
    RunHooks& h = RunHooks::Get();
    // Parsing comes before Use(), so a script with errors leaves the current network in place; the
    // rejected one is freed by its unique_ptr on return.
    h.adScript = [](const std::string& script, std::string& error) {
        auto n = std::make_unique<ScriptedAdNetwork>();
        if (!n->Parse(script, error)) return false;
        AdNetwork::Use(std::move(n));
        return true;
    };
    h.report.push_back([](nlohmann::ordered_json& r) {
        nlohmann::ordered_json ads;
        ads["network"] = AdNetwork::Current().name();
        // Both lists start as empty arrays, so a run without a manager, or one that showed
        // nothing, still reports [] under these keys instead of null or no key.
        ads["shown"] = nlohmann::ordered_json::array();
        ads["rewards"] = nlohmann::ordered_json::array();
        if (SDKManagerV2* m = SDKManagerV2::HasInstance() ? SDKManagerV2::Instance() : nullptr) {
            for (auto& a : m->shownAds) ads["shown"].push_back({{"kind", a.kind}, {"time", a.time}});
            for (auto& a : m->grantedRewards) ads["rewards"].push_back({{"kind", a.kind}, {"time", a.time}});
        }
        r["ads"] = ads;
    });
}
