// The cross-promotion catalogue: its configuration file and the lookups of Main.
#include "shell/VeskGameCatalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "channels/ChannelProfile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "foundation/Localization.h"
#include "foundation/UConst.h"
#include "shell/Main.h"

using eng::Log;
using nlohmann::json;

// Gives a reference into the record, so it is valid only as long as the record itself.
const std::string& VeskGameData::GameName() const { return Localization::IsChinese(Localization::CurrentLanguage()) ? name : nameEn; }
const std::string& VeskGameData::GameIntroduce() const {
    return Localization::IsChinese(Localization::CurrentLanguage()) ? introduce : introduceEn;
}

namespace {

// Ties a JSON key to the member it fills, so that reading, the unknown-key test and the address
// test share one table.
struct StrField {
    const char* key;
    std::string VeskGameData::*member;
};
// A new text field needs a line here; without it ReadRecord reports its key as unknown.
const StrField kStrFields[] = {
    {"name", &VeskGameData::name},
    {"introduce", &VeskGameData::introduce},
    {"nameEn", &VeskGameData::nameEn},
    {"introduceEn", &VeskGameData::introduceEn},
    {"appleId", &VeskGameData::appleId},
    {"androidUrl", &VeskGameData::androidUrl},
    {"android_TAP_URL", &VeskGameData::android_TAP_URL},
    {"android_3839_URL", &VeskGameData::android_3839_URL},
    {"android_COOL_URL", &VeskGameData::android_COOL_URL},
    {"android_4399_URL", &VeskGameData::android_4399_URL},
    {"iconName", &VeskGameData::iconName},
    {"packageName", &VeskGameData::packageName},
};

bool IsWebAddress(const std::string& s) { return eng::UrlOpener::IsOpenable(s); }

bool IsDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// com.example.game: two or more dot-separated identifiers.
bool IsPackageName(const std::string& s) {
    int parts = 0;
    size_t i = 0;
    // "<=" lets the loop look once more after a final dot: "com." reaches i = 4 with nothing left,
    // finds an empty part and fails. An empty string fails the same way in the first round.
    while (i <= s.size()) {
        size_t end = s.find('.', i);
        if (end == std::string::npos) end = s.size();
        if (end == i) return false;
        char first = s[i];
        // Each part must start with a letter, so "com.4game" is refused although digits are fine
        // further on.
        if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
        for (size_t k = i; k < end; ++k) {
            char c = s[k];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
        }
        ++parts;
        i = end + 1;
    }
    return parts >= 2;
}

bool IsIconName(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    // Unsigned, so that the bytes of UTF-8 names, 0x80 and up, do not turn negative and fail the
    // test for control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == 0x7f) return false;
    return true;
}

// Collects every problem it can find rather than stopping at the first, and returns true only if
// it added none. `where` names the record in the messages, as in "games[3].iconName". After a
// failure `out` may be partly filled.
bool ReadRecord(const json& j, const std::string& where, VeskGameData& out, std::vector<std::string>& errors) {
    size_t before = errors.size();
    auto err = [&](const std::string& field, const std::string& what) {
        errors.push_back(std::string(VeskGameCatalogue::kResource) + ".json: " + where + (field.empty() ? "" : "." + field) + ": " + what);
    };
    if (!j.is_object()) {
        err("", "expected an object");
        return false;
    }
    for (auto& [k, v] : j.items()) {
        bool known = k == "gameType";
        for (auto& f : kStrFields) known = known || k == f.key;
        if (!known) err(k, "unknown field");
    }
    auto gt = j.find("gameType");
    if (gt == j.end()) {
        err("gameType", "missing");
    } else {
        // Stays -1 for a wrong JSON type or an unmatched name, so a single range test below
        // rejects both.
        int v = -1;
        if (gt->is_number_integer()) {
            v = gt->get<int>();
        } else if (gt->is_string()) {
            // A name is looked up by comparing it with the name of each number from 0 to 42.
            for (int i = 0; i <= 42; ++i)
                if (gt->get<std::string>() == EGameTypeName(EGameType(i))) v = i;
        }
        if (v < 0 || v > 42 || v == int(EGameType::None)) err("gameType", "not a title number (0-42, not 18) or member name");
        else out.gameType = EGameType(v);
    }
    for (auto& f : kStrFields) {
        auto it = j.find(f.key);
        // An absent field is no error here; the member stays empty and the checks below decide
        // whether that is allowed.
        if (it == j.end()) continue;
        if (!it->is_string()) {
            err(f.key, "expected a string");
            continue;
        }
        out.*f.member = it->get<std::string>();
    }
    if (out.name.empty() && out.nameEn.empty()) err("name", "a title needs a Chinese or an English name");
    // Empty fails too, which makes iconName a required field, unlike appleId, packageName and the
    // addresses.
    if (!IsIconName(out.iconName)) err("iconName", "expected a file name without folders");
    if (!out.appleId.empty() && !IsDigits(out.appleId)) err("appleId", "expected digits");
    if (!out.packageName.empty() && !IsPackageName(out.packageName)) err("packageName", "expected a package identifier like com.example.game");
    for (auto& f : kStrFields) {
        std::string_view key = f.key;
        // "androidUrl" has no underscore after "android", so the prefix test misses it and it is
        // named on its own.
        bool isUrl = key == "androidUrl" || key.rfind("android_", 0) == 0;
        if (isUrl && !(out.*f.member).empty() && !IsWebAddress(out.*f.member)) err(f.key, "expected an http or https address");
    }
    return errors.size() == before;
}

}  // namespace

// All or nothing: `out` is either the complete catalogue or empty, and `errors` says why.
bool VeskGameCatalogue::Parse(const std::string& text, VeskGameCatalogue& out, std::vector<std::string>& errors) {
    out = VeskGameCatalogue{};
    // The list may already hold entries from the caller, so success is judged by growth and not by
    // emptiness.
    size_t before = errors.size();
    const std::string file = std::string(kResource) + ".json";
    // With exceptions switched off, bad syntax gives a discarded value, which is tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(file + ": not a JSON object");
        return false;
    }
    // A misspelt key is reported instead of silently ignored; "about" is accepted but its value is
    // not read.
    for (auto& [k, v] : doc.items())
        if (k != "games" && k != "appleStoreExtra" && k != "about") errors.push_back(file + ": unknown key \"" + k + "\"");
    auto games = doc.find("games");
    if (games == doc.end() || !games->is_array()) {
        errors.push_back(file + ": \"games\" must be a list");
        return false;
    }
    std::set<EGameType> seen;
    for (size_t i = 0; i < games->size(); ++i) {
        VeskGameData d;
        std::string where = "games[" + std::to_string(i) + "]";
        // Goes on with the next record, so one pass lists the problems of the whole file. A
        // rejected record does not enter `seen`.
        if (!ReadRecord((*games)[i], where, d, errors)) continue;
        // The repeated title is still added below, but the error makes the final check empty the
        // whole catalogue.
        if (!seen.insert(d.gameType).second) errors.push_back(file + ": " + where + ".gameType: title listed twice");
        out.games.push_back(std::move(d));
    }
    // A null extra counts as none.
    if (auto extra = doc.find("appleStoreExtra"); extra != doc.end() && !extra->is_null()) {
        VeskGameData d;
        if (ReadRecord(*extra, "appleStoreExtra", d, errors)) {
            if (seen.count(d.gameType)) errors.push_back(file + ": appleStoreExtra.gameType: title already in games");
            out.appleStoreExtra = std::move(d);
        }
    }
    if (errors.size() != before) {
        out = VeskGameCatalogue{};
        return false;
    }
    return true;
}

bool VeskGameCatalogue::Load(VeskGameCatalogue& out, std::vector<std::string>& errors) {
    std::string text;
    if (!eng::Resources::ReadText(kResource, ".json", text)) {
        out = VeskGameCatalogue{};
        errors.push_back(std::string(kResource) + ".json: missing");
        return false;
    }
    return Parse(text, out, errors);
}

// --- Main's catalogue operations ---

void Main::InitVeskGameData() {
    veskGameDataList.clear();
    // Reset together with the list, whose records it may point to.
    curGameData = nullptr;
    VeskGameCatalogue cat;
    std::vector<std::string> errors;
    // On failure the list stays empty, so the lookups must cope with having no titles.
    if (!VeskGameCatalogue::Load(cat, errors)) {
        for (auto& e : errors) Log::Error(e);
        return;
    }
    auto add = [&](const VeskGameData& r) {
        // The arguments are nearly all strings, so a swapped pair would still compile;
        // android_COOL_URL comes before android_3839_URL here, the reverse of kStrFields.
        VeskGameData d = CreateVeskGameData(r.name, r.introduce, r.nameEn, r.introduceEn, r.appleId, r.androidUrl, r.android_TAP_URL,
                                            r.android_COOL_URL, r.android_3839_URL, r.android_4399_URL, r.iconName, r.gameType,
                                            r.packageName);
        veskGameDataList.push_back(std::move(d));
    };
    for (const VeskGameData& r : cat.games) add(r);
    // The extra title joins only on channels whose profile asks for it.
    if (ChannelProfile::Of(channelType).catalogueExtra && cat.appleStoreExtra) add(*cat.appleStoreExtra);
}

VeskGameData Main::CreateVeskGameData(const std::string& nameCN, const std::string& introduceCN, const std::string& nameEN,
                                      const std::string& introduceEN, const std::string& appleId, const std::string& androidUrl,
                                      const std::string& tapUrl, const std::string& coolApkUrl, const std::string& kbUrl,
                                      const std::string& url4399, const std::string& iconFileName, EGameType type,
                                      const std::string& packageName) {
    VeskGameData d;
    d.gameType = type;
    d.name = nameCN;
    d.introduce = introduceCN;
    d.nameEn = nameEN;
    d.introduceEn = introduceEN;
    d.appleId = appleId;
    d.androidUrl = androidUrl;
    d.android_TAP_URL = tapUrl;
    d.android_COOL_URL = coolApkUrl;
    d.android_3839_URL = kbUrl;
    d.android_4399_URL = url4399;
    d.iconName = iconFileName;
    d.packageName = packageName;
    // A side effect besides building the record: in the Windows editor the running game's own
    // Chinese name is stored in Prefs, which must be open by then.
    if (eng::Services::Get().platform == eng::RuntimePlatform::WindowsEditor && type == gameType) {
        eng::Prefs::SetString(UConst::Key_GameName, nameCN);
        Log::Info("设置当前游戏名称，存入本地");
    }
    return d;
}

// Looks the title up afresh on each call and keeps the result in curGameData.
const VeskGameData* Main::GetCurVeskGameData() {
    curGameData = GetVeskGameData(gameType);
    return curGameData;
}

// Picks evenly among the titles other than this game. The pointer leads into veskGameDataList and
// ends with the next InitVeskGameData.
const VeskGameData* Main::GetRandomVeskGameData() const {
    // Without this check the loop below would never end on a list that is empty or holds only this
    // game.
    bool other = false;
    for (auto& d : veskGameDataList) other = other || d.gameType != gameType;
    if (!other) {
        Log::Error("GetRandomVeskGameData: the catalogue has no other title");
        return nullptr;
    }
    eng::Random& rnd = eng::Services::Get().random();
    // Draws again whenever it hits this game: with three titles, one of them its own, two draws in
    // three succeed at once.
    for (;;) {
        const VeskGameData& d = veskGameDataList[size_t(rnd.Range(0, int(veskGameDataList.size())))];
        if (d.gameType != gameType) return &d;
    }
}

const VeskGameData* Main::GetRandomAdGameData() const {
    // No ad titles gives null; otherwise the drawn entry is a game type that still has to be found
    // in the catalogue.
    if (adGameList.empty()) return nullptr;
    return GetVeskGameData(adGameList[size_t(eng::Services::Get().random().Range(0, int(adGameList.size())))]);
}
