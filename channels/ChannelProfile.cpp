/*
 * Turns the JSON table Config/Channels into one settings record per EChannelType value and answers
 * lookups by channel. A lookup goes through Loaded(), which parses the text again only when the
 * resource generation has changed. Parse() hands each field of a record to its reader in
 * Readers(), which checks the value and stores it. One problem anywhere rejects the whole table,
 * and Loaded() then fills it with default records, so lookups still find an entry. The records
 * live in a shared static table, so a reference to one must not be kept across a reload.
 */
#include "channels/ChannelProfile.h"

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/UrlConfig.h"
#include "foundation/Util.h"
#include "shell/Main.h"
#include "shell/VeskGameData.h"

namespace {

// These names must match the branches of Page(), which returns an empty string for a name it does
// not know. A new page field has to be added in both places and in the error text of Text().
const char* const kPageFields[] = {"androidUrl", "android_TAP_URL", "android_3839_URL", "android_COOL_URL", "android_4399_URL"};

bool IsPageField(const std::string& s) {
    return std::find_if(std::begin(kPageFields), std::end(kPageFields), [&](const char* f) { return s == f; }) != std::end(kPageFields);
}

using Json = nlohmann::json;
// One reader per field: false with the reason when the value does not fit.
using Reader = std::function<bool(ChannelProfile&, const Json&, std::string& why)>;

Reader Bool(bool ChannelProfile::*m) {
    return [m](ChannelProfile& p, const Json& v, std::string& why) {
        // The comma expression stores the reason in why and then returns false.
        if (!v.is_boolean()) return why = "must be true or false", false;
        p.*m = v.get<bool>();
        return true;
    };
}

// The allowed list has two uses. For a plain string it is the full set of accepted values, and an
// empty list accepts any string. For a page field only the presence of "" matters: sharePage lists
// it and may be empty, while storePage does not and must name a page.
Reader Text(std::string ChannelProfile::*m, std::vector<std::string> allowed = {}, bool pageField = false) {
    return [m, allowed, pageField](ChannelProfile& p, const Json& v, std::string& why) {
        if (!v.is_string()) return why = "must be a string", false;
        std::string s = v.get<std::string>();
        if (pageField && !IsPageField(s) && !(s.empty() && std::find(allowed.begin(), allowed.end(), "") != allowed.end()))
            return why = "\"" + s + "\" is not a page field of the catalogue (androidUrl, android_TAP_URL, android_3839_URL, android_COOL_URL, android_4399_URL)", false;
        if (!pageField && !allowed.empty() && std::find(allowed.begin(), allowed.end(), s) == allowed.end()) {
            why = "\"" + s + "\" is not one of";
            for (auto& a : allowed) why += " \"" + a + "\"";
            return false;
        }
        // Reached only after the checks, so a refused value leaves the profile's field as it was.
        p.*m = std::move(s);
        return true;
    };
}

// Keyed by the field name used in the JSON. Parse() reports a field without an entry here as
// unknown, so a new setting needs a reader before the file can use it.
const std::map<std::string, Reader>& Readers() {
    static const std::map<std::string, Reader> r = {
        {"storePage", Text(&ChannelProfile::storePage, {}, true)},
        {"kbStorePage", Text(&ChannelProfile::kbStorePage, {}, true)},
        {"moreGames", Text(&ChannelProfile::moreGames, {"store", "DeveloperPage_HYKB", "DeveloperPage_GooglePlay", "DeveloperPage_TapTap"})},
        {"forum", Text(&ChannelProfile::forum, {"url", "log", "store"})},
        {"logName", Text(&ChannelProfile::logName)},
        {"shareText", Text(&ChannelProfile::shareText)},
        {"sharePage", Text(&ChannelProfile::sharePage, {""}, true)},
        {"shareButton", Bool(&ChannelProfile::shareButton)},
        {"forumButton", Bool(&ChannelProfile::forumButton)},
        {"moreButton", Bool(&ChannelProfile::moreButton)},
        {"ageButton", Bool(&ChannelProfile::ageButton)},
        {"moreButtonTinted", Bool(&ChannelProfile::moreButtonTinted)},
        {"walkthroughButton", Bool(&ChannelProfile::walkthroughButton)},
        {"promoCard", Bool(&ChannelProfile::promoCard)},
        {"exOpensAfterNormal", Bool(&ChannelProfile::exOpensAfterNormal)},
        {"exLevelText", Text(&ChannelProfile::exLevelText)},
        {"interstitialCountdown",
         [](ChannelProfile& p, const Json& v, std::string& why) {
             // The type is tested first because get throws on a non-number. The range is tested as
             // long long before narrowing, so 5000000000 is refused instead of being cut down to
             // an int.
             if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000) return why = "must be a whole number 0-1000", false;
             p.interstitialCountdown = v.get<int>();
             return true;
         }},
        {"protocolPrompt", Bool(&ChannelProfile::protocolPrompt)},
        {"protocolPrivacy", Text(&ChannelProfile::protocolPrivacy, {"", "document", "document4399"})},
        {"settingsPrivacy", Text(&ChannelProfile::settingsPrivacy, {"PrivacyUrl", "PrivacyUrl_Google", "document4399"})},
        {"userAgreementInGame", Bool(&ChannelProfile::userAgreementInGame)},
        {"userAgreementButton", Bool(&ChannelProfile::userAgreementButton)},
        {"qqButton", Bool(&ChannelProfile::qqButton)},
        {"rateUsInSettings", Bool(&ChannelProfile::rateUsInSettings)},
        {"meshTextVariant", Text(&ChannelProfile::meshTextVariant, {"", "kb", "4399"})},
        {"systemLanguage", Bool(&ChannelProfile::systemLanguage)},
        {"catalogueExtra", Bool(&ChannelProfile::catalogueExtra)},
        {"consentFree", Bool(&ChannelProfile::consentFree)},
        {"consentFreeTitles",
         [](ChannelProfile& p, const Json& v, std::string& why) {
             if (!v.is_array()) return why = "must be a list of title numbers", false;
             // Collected in a local list first, so [3, 43] is refused as a whole and the 3 is not
             // kept. An empty list is accepted.
             std::vector<int> titles;
             for (const Json& t : v) {
                 if (!t.is_number_integer() || t.get<long long>() < 0 || t.get<long long>() > 42)
                     return why = "must be a list of title numbers 0-42", false;
                 titles.push_back(t.get<int>());
             }
             p.consentFreeTitles = std::move(titles);
             return true;
         }},
        {"launcherScene", Text(&ChannelProfile::launcherScene)},
        {"services",
         [](ChannelProfile& p, const Json& v, std::string& why) {
             if (!v.is_array()) return why = "must be a list of \"HYKB\" or \"TapTap\"", false;
             std::vector<std::string> s;
             for (const Json& e : v) {
                 if (!e.is_string() || (e != "HYKB" && e != "TapTap")) return why = "must be a list of \"HYKB\" or \"TapTap\"", false;
                 s.push_back(e.get<std::string>());
             }
             p.services = std::move(s);
             return true;
         }},
    };
    return r;
}

struct Table {
    // Starts at the largest value, which a real generation is not expected to reach, so that the
    // first call loads the file.
    uint64_t generation = ~0ull;
    std::vector<ChannelProfile> profiles;  // by EChannelType value
};

Table& Loaded() {
    static Table t;
    if (t.generation == eng::Resources::generation()) return t;
    // Stored before reading, so a missing or faulty file is logged once per generation and not at
    // every lookup.
    t.generation = eng::Resources::generation();
    t.profiles.clear();
    std::string text;
    std::vector<std::string> problems;
    if (!eng::Resources::ReadText("Config/Channels", ".json", text)) problems.push_back("Config/Channels.json: missing; every channel behaves as the other channels");
    else t.profiles = ChannelProfile::Parse(text, "Config/Channels.json", problems);
    for (auto& p : problems) eng::Log::Error(p);
    // Parse() returns either a full table or an empty one. The empty case, like a missing file,
    // gets default records that still carry their channel names.
    if (t.profiles.size() != size_t(EChannelType::None) + 1) {
        t.profiles.assign(size_t(EChannelType::None) + 1, ChannelProfile{});
        for (int c = 0; c <= int(EChannelType::None); ++c) t.profiles[size_t(c)].name = EChannelTypeName(EChannelType(c));
    }
    return t;
}

}  // namespace

bool ChannelProfile::HasService(const std::string& s) const { return std::find(services.begin(), services.end(), s) != services.end(); }

std::vector<ChannelProfile> ChannelProfile::Parse(const std::string& text, const std::string& file, std::vector<std::string>& problems) {
    // The caller's list may already hold entries, so only those added from here on count as
    // failures of this text.
    const size_t before = problems.size();
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so fails the test below.
    Json j = Json::parse(text, nullptr, false);
    auto channels = j.is_object() ? j.find("channels") : j.end();
    if (!j.is_object() || channels == j.end() || !channels->is_object()) {
        problems.push_back(file + ": needs an object \"channels\" of channel name -> record");
        return {};
    }
    std::vector<ChannelProfile> out(size_t(EChannelType::None) + 1);
    std::vector<bool> seen(out.size(), false);
    for (auto& [name, record] : channels->items()) {
        EChannelType c;
        if (!EChannelTypeFromName(name, c)) {
            problems.push_back(file + ": \"" + name + "\" is not a channel (an EChannelType member name)");
            continue;
        }
        if (!record.is_object()) {
            problems.push_back(file + ": " + name + ": the record must be an object");
            continue;
        }
        // Starts from the defaults, so a field left out of the record keeps its default value
        // without a report.
        ChannelProfile p;
        p.name = name;
        // A bad field does not stop the loop, so one load lists every problem in the file.
        for (auto& [field, value] : record.items()) {
            auto r = Readers().find(field);
            std::string why;
            if (r == Readers().end()) problems.push_back(file + ": " + name + ": unknown field \"" + field + "\"");
            else if (!r->second(p, value, why)) problems.push_back(file + ": " + name + ": \"" + field + "\" " + why);
        }
        // Stored even when a field was refused, since the final check then drops the whole result.
        // Marking it seen avoids a second report that the record is missing; a record skipped
        // above as a non-object does get both messages.
        out[size_t(c)] = std::move(p);
        seen[size_t(c)] = true;
    }
    // The range includes None, so the file needs a record for that member too.
    for (size_t c = 0; c < out.size(); ++c)
        if (!seen[c]) problems.push_back(file + ": no record for " + EChannelTypeName(EChannelType(c)));
    if (problems.size() != before) return {};
    return out;
}

void ChannelProfile::OpenForum(const std::string& what) const {
    // Any value other than "url" and "log" takes the store branch, which does nothing when there
    // is no world or no Main in it.
    if (forum == "url") {
        Util::OpenURL(UrlConfig::Get(UrlConfig::ForumUrl));
    } else if (forum == "log") {
        eng::Log::Info(logName + " " + what);
    } else if (eng::World::Exists()) {
        // Uses the registered instance if there is one and otherwise searches the world for a
        // Main.
        if (Main* m = Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>()) m->OpenCurGameOnMarket(false);
    }
}

const std::string& ChannelProfile::Page(const VeskGameData& d, const std::string& field) {
    // Gives unknown names, including an empty one, something lasting to refer to. For known names
    // the reference points into d and is valid only as long as d is.
    static const std::string none;
    if (field == "androidUrl") return d.androidUrl;
    if (field == "android_TAP_URL") return d.android_TAP_URL;
    if (field == "android_3839_URL") return d.android_3839_URL;
    if (field == "android_COOL_URL") return d.android_COOL_URL;
    if (field == "android_4399_URL") return d.android_4399_URL;
    return none;
}

const ChannelProfile& ChannelProfile::Of(EChannelType c) {
    const Table& t = Loaded();
    // A channel value beyond the table falls back to the record of None, which is the last entry.
    const size_t i = size_t(c) < t.profiles.size() ? size_t(c) : size_t(EChannelType::None);
    return t.profiles[i];
}

const ChannelProfile& ChannelProfile::Current() { return Of(Util::CurrentChannel()); }
