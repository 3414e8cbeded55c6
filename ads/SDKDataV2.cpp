/*
 * Turns JSON text into the settings record with the help of two tables, each pairing a JSON key
 * with a pointer to the member it fills. Parse walks the keys of the document, treats gameType
 * separately, and collects the problems it finds instead of stopping at the first. Load reads the
 * resource, hands it to Parse and logs what comes back; its result is either a record without
 * problems or the plain defaults.
 */
#include "ads/SDKDataV2.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

using nlohmann::json;

namespace {
// The pointer to member lets one loop fill whichever string field the key names, through
// out.*f.member.
struct StrField {
    const char* key;
    std::string SDKDataV2::*member;
};
struct IntField {
    const char* key;
    int SDKDataV2::*member;
};
// STR(appName) expands to {"appName", &SDKDataV2::appName}, so key and member share one spelling:
// renaming a member also renames its key in the file. A new member must be listed here or among
// the integers, or Parse reports its key as unknown.
#define STR(f) {#f, &SDKDataV2::f}
const StrField kStrFields[] = {
    STR(appName), STR(umAndroidKey), STR(umIOSKey), STR(hykbGameId), STR(game4399Id), STR(tapAppId), STR(tapClientId),
    STR(tapClientToken), STR(tapServerUrl), STR(topOnAndroidAppId), STR(topOnAndroidAppKey),
    STR(topOnAndroidInterPlacementId), STR(topOnAndroidRewardVideoPlacementId), STR(topOnIOSAppId), STR(topOnIOSAppKey),
    STR(topOnIOSInterPlacementId), STR(topOnIOSRewardVideoPlacementId), STR(admobAndroidAppID),
    STR(admobAndroidBannerID), STR(admobAndroidInterstitialID), STR(admobAndroidRewardVideoID),
    STR(admobAndroidNatieID), STR(admobIOSAppID), STR(admobIOSBannerID), STR(admobIOSInterstitialID),
    STR(admobIOSRewardVideoID), STR(admobIOSNatieID), STR(tapAdnMediaKey),
};
#undef STR
#define INT(f) {#f, &SDKDataV2::f}
const IntField kIntFields[] = {INT(appOri), INT(tapAdnMediaId), INT(tapAdnRewardId), INT(tapAdnSplashId), INT(tapAdnInterId)};
#undef INT
}  // namespace

// Messages are appended to errors, and success means that this call added none, so the list may
// already hold older entries. On false, out can still contain the fields that were good.
bool SDKDataV2::Parse(const std::string& text, SDKDataV2& out, std::vector<std::string>& errors) {
    out = SDKDataV2{};
    const size_t before = errors.size();
    const std::string file = std::string(kResource) + ".json";
    auto err = [&](const std::string& field, const std::string& what) {
        errors.push_back(file + (field.empty() ? "" : ": " + field) + ": " + what);
    };
    // The false argument switches exceptions off; malformed text then yields a discarded value,
    // tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        err("", "not a JSON object");
        return false;
    }
    for (auto& [k, v] : doc.items()) {
        if (k == "about") continue;
        if (k == "gameType") {
            // The -1 stands for no match, so an unknown name, a value of another type and a number
            // such as 43 all end in the same error below.
            int t = -1;
            if (v.is_number_integer()) t = v.get<int>();
            else if (v.is_string())
                for (int i = 0; i <= 42; ++i)
                    if (v.get<std::string>() == EGameTypeName(EGameType(i))) t = i;
            if (t < 0 || t > 42) err(k, "not a title number (0-42) or member name");
            else out.gameType = EGameType(t);
            continue;
        }
        bool known = false;
        for (auto& f : kStrFields) {
            if (k != f.key) continue;
            known = true;
            if (v.is_string()) out.*f.member = v.get<std::string>();
            else err(k, "expected a string");
        }
        for (auto& f : kIntFields) {
            if (k != f.key) continue;
            known = true;
            // The range is tested on the wide value before narrowing: 2147483648 is reported
            // instead of turning negative. A value written as 1.0 is refused too, being a
            // floating-point number in JSON terms here.
            if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
                out.*f.member = v.get<int>();
            else err(k, "expected a whole number");
        }
        if (!known) err(k, "unknown field");
    }
    return errors.size() == before;
}

SDKDataV2 SDKDataV2::Load() {
    SDKDataV2 d;
    std::string text;
    if (!eng::Resources::ReadText(kResource, ".json", text)) {
        eng::Log::Error(std::string(kResource) + ".json: missing; the services run without identifiers");
        return d;
    }
    std::vector<std::string> errors;
    if (!Parse(text, d, errors)) {
        for (auto& e : errors) eng::Log::Error(e);
        // One bad field discards the whole record, so the services never start with a half-filled
        // one.
        d = SDKDataV2{};
    }
    return d;
}
