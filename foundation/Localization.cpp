#include "foundation/Localization.h"

#include "engine/assets/Resources.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/UConst.h"
#include "foundation/Util.h"

using eng::SystemLanguage;

namespace {
std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

std::string_view BaseName(std::string_view resource) {
    size_t slash = resource.rfind('/');
    return slash == std::string_view::npos ? resource : resource.substr(slash + 1);
}
}  // namespace

void Localization::Awake() {
    SetInstance(this);
    if (Util::CurrentChannel() != EChannelType::MiniGame_TapTap) InitSystemLanguage();
}

bool Localization::IsChinese(SystemLanguage l) {
    return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified || l == SystemLanguage::ChineseTraditional;
}

SystemLanguage Localization::CurrentLanguage() {
    if (!eng::World::Exists()) return SystemLanguage::Unknown;
    const Localization* l = HasInstance() ? mInstance.get() : eng::W().FindObjectOfType<Localization>();
    return l ? l->curLanguage : SystemLanguage::Unknown;
}

void Localization::InitSystemLanguage() {
    std::string stored = eng::Prefs::GetString(UConst::Key_SystemLanguage, "");
    if (stored.empty()) {
        SystemLanguage device = eng::Services::Get().language;
        SystemLanguage pick = SystemLanguage::English;
        switch (device) {
            case SystemLanguage::Chinese:
            case SystemLanguage::ChineseSimplified: pick = SystemLanguage::Chinese; break;
            case SystemLanguage::ChineseTraditional: pick = SystemLanguage::ChineseTraditional; break;
            case SystemLanguage::Spanish: pick = SystemLanguage::Spanish; break;
            default: break;
        }
        UpdateSystemLanguage(pick);
        SetLanguage(pick);
        return;
    }
    static const std::pair<const char*, SystemLanguage> known[] = {{"Chinese", SystemLanguage::Chinese},
                                                                   {"English", SystemLanguage::English},
                                                                   {"ChineseTraditional", SystemLanguage::ChineseTraditional},
                                                                   {"Spanish", SystemLanguage::Spanish}};
    for (auto& [name, lang] : known)
        if (stored == name) {
            SetLanguage(lang);
            return;
        }
    // Any other stored name: no table is loaded.
}

void Localization::UpdateSystemLanguage(SystemLanguage sl) { eng::Prefs::SetString(UConst::Key_SystemLanguage, eng::SystemLanguageName(sl)); }

void Localization::SetLanguage(SystemLanguage language) {
    if (language == curLanguage) return;
    curLanguage = language;
    curLanguageDic.clear();
    if (languageV2) return;
    std::string file = GetLanguageFileName(language);
    if (file.empty()) return;
    for (const std::string& res : languages) {
        if (BaseName(res) != file) continue;
        std::string text;
        if (eng::Resources::ReadText(res, ".txt", text)) ParseTable(text, curLanguageDic);
        return;
    }
}

void Localization::ChangeLanguage(SystemLanguage sl) {
    UpdateSystemLanguage(sl);
    SetLanguage(sl);
    if (auto* bus = VeskEvent::EventManager::Instance()) bus->PushEvent(UConst::Event_LanguageChanage, nullptr, {});
}

void Localization::ParseTable(const std::string& text, std::map<std::string, std::string>& out) {
    std::string_view all(text);
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        size_t eq = line.find('=');
        if (eq != std::string_view::npos) out[Trim(line.substr(0, eq))] = NewLineTrim(Trim(line.substr(eq + 1)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

std::string Localization::NewLineTrim(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '\\' && i + 1 < str.size() && str[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += str[i];
        }
    }
    return out;
}

std::string Localization::GetString(const std::string& key) const {
    auto it = curLanguageDic.find(key);
    return it != curLanguageDic.end() ? it->second : std::string();
}

std::string Localization::GetFormatString(const std::string& key, const std::vector<std::string>& p) const {
    auto it = curLanguageDic.find(key);
    return Util::Format(it != curLanguageDic.end() ? it->second : key, p);
}

std::string Localization::GetLanguageShowName(SystemLanguage sl) {
    switch (sl) {
        case SystemLanguage::Chinese: return "简体中文";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Japanese: return "日本語";
        case SystemLanguage::Korean: return "한국어";
        case SystemLanguage::ChineseTraditional: return "繁體中文";
        default: return "......";
    }
}

std::string Localization::GetLanguageFileName(SystemLanguage sl) {
    switch (sl) {
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::ChineseTraditional: return "ChineseT";
        default: return "";
    }
}

void LocalizationText::Start() {
    eng::Text* label = gameObject()->GetComponent<eng::Text>();
    text = label;
    if (!label) return;
    Localization* loc = Localization::Instance();
    label->SetText(loc ? loc->GetString(key) : std::string());
}

TARVO_REGISTER(RegisterLocalization) {
    std::vector<std::pair<std::string, int>> langs;
    for (int i = 0; i <= int(SystemLanguage::Unknown); ++i) langs.emplace_back(eng::SystemLanguageName(SystemLanguage(i)), i);
    eng::RegisterEnum<SystemLanguage>("SystemLanguage", langs);
    eng::TypeBuilder<Localization>("Localization")
        .Order(-850)
        .Doc("Text keys to texts of the current language; tables by resource name (\"Language/English\").")
        .Field("languageV2", &Localization::languageV2)
        .Field("languages", &Localization::languages)
        .Method<&Localization::SetLanguage>("SetLanguage")
        .Method<&Localization::UpdateSystemLanguage>("UpdateSystemLanguage")
        .Method<&Localization::ChangeLanguage>("ChangeLanguage");
    eng::TypeBuilder<LocalizationText>("LocalizationText")
        .Doc("Sets the UI label on its object to the text of `key` when it starts.")
        .Field("key", &LocalizationText::key)
        .Field("text", &LocalizationText::text);
}
