/*
 * Answers address lookups from one table that is filled on first use. Load starts with the
 * built-in defaults and lays the settings file over them, so a bad entry costs only itself and a
 * bad file leaves the defaults. Get reloads when the assets root differs from the one last loaded.
 */
#include "foundation/UrlConfig.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace {

// The built-in defaults; assets/Config/Urls.json carries the same values.
const std::pair<const char*, const char*> kDefaults[] = {
    {UrlConfig::PrivacyUrl, "https://games.tarvo.example/legal/privacy.html"},
    {UrlConfig::UserAgreementUrl, "https://games.tarvo.example/legal/user-agreement.html"},
    {UrlConfig::PrivacyUrl_Qalm, "https://games.tarvo.example/legal/qalm/privacy.html"},
    {UrlConfig::UserAgreementUrl_Qalm, "https://games.tarvo.example/legal/qalm/user-agreement.html"},
    {UrlConfig::PrivacyUrl_Google, "https://games.tarvo.example/legal/privacy-google.html"},
    {UrlConfig::PrivacyUrl_4399, "https://games.tarvo.example/legal/privacy-4399.html"},
    {UrlConfig::ChildrenPrivacyUrl, "https://games.tarvo.example/legal/children-privacy.html"},
    {UrlConfig::ForumUrl, "tarvokb://forum/detail?topic_id=1017"},
    {UrlConfig::DeveloperPageHYKB, "https://kb.games.tarvo.example/developer/tarvo-studio"},
    {UrlConfig::DeveloperPageGooglePlay, "https://play.games.tarvo.example/store/apps/dev?id=TarvoStudio"},
    {UrlConfig::DeveloperPageTapTap, "https://tap.games.tarvo.example/developer/tarvo-studio"},
    {UrlConfig::QQGroup, "https://qq.games.tarvo.example/group/join?code=TarvoPlayers"},
    {UrlConfig::Bilibili, "https://bili.games.tarvo.example/space/tarvo-studio"},
    {UrlConfig::XiaoHongShu, "https://xhs.games.tarvo.example/user/profile/tarvo-studio"},
    {UrlConfig::MarketDetails, "https://play.games.tarvo.example/store/apps/details"},
    {UrlConfig::VideoSite, "https://video.games.tarvo.example"},
    {UrlConfig::PromoGamePage, "https://tap.games.tarvo.example/app/20592"},
};

struct State {
    bool loaded = false;
    std::string root;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> values;
};
State& S() {
    // Created at the first call, so a lookup made during static initialisation still finds a
    // constructed table.
    static State s;
    return s;
}

void Load(State& s) {
    s.values.clear();
    for (auto& [k, v] : kDefaults) s.values[k] = v;
    s.root = eng::Resources::root();
    // Set before the file is read: a missing or broken file is logged once per load, not at every
    // Get.
    s.loaded = true;
    std::string text;
    if (!eng::Resources::ReadText("Config/Urls", ".json", text)) {
        eng::Log::Error("Config/Urls.json: missing; using the built-in addresses");
        return;
    }
    // With exceptions turned off, broken JSON yields a discarded value, which fails the is_object
    // test below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        eng::Log::Error("Config/Urls.json: not a JSON object; using the built-in addresses");
        return;
    }
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) {
            eng::Log::Error("Config/Urls.json: \"" + k + "\" is not a string; ignored");
            continue;
        }
        // Names without a default are added too. An empty text replaces the default, and
        // Util::OpenURL then opens nothing.
        s.values[k] = v.get<std::string>();
    }
}

}  // namespace

const std::string& UrlConfig::Get(std::string_view key) {
    State& s = S();
    if (!s.loaded || s.root != eng::Resources::root()) Load(s);
    // Static, so the reference returned for an unknown key stays valid after the call.
    static const std::string empty;
    auto it = s.values.find(key);
    return it != s.values.end() ? it->second : empty;
}

void UrlConfig::Reload() { Load(S()); }

std::vector<std::string> UrlConfig::Keys() {
    std::vector<std::string> keys;
    // Names that occur only in the file are not listed.
    for (auto& [k, v] : kDefaults) keys.push_back(k);
    return keys;
}
