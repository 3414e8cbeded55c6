/*
 * Loads the key=value table of one language into a map and answers text lookups from it. When the
 * channel profile asks for it, Awake takes the stored language, or else one derived from the
 * device, to SetLanguage. That finds the table by resource name, logs what CheckTable reports and
 * fills the map through ParseTable. ChangeLanguage takes the same path for a new choice, storing
 * it first and pushing an event last. LocalizationText reads its text once at Start, so the map
 * has to be filled by then.
 */
#include "foundation/Localization.h"

#include <algorithm>

#include "channels/ChannelProfile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/UConst.h"
#include "foundation/Util.h"

using eng::SystemLanguage;

namespace {
// Carriage returns count as blanks, so tables with Windows line ends leave no stray \r in a text.
std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// "Language/English" gives "English"; a name without a slash comes back whole. The view points
// into the argument and must not outlive it.
std::string_view BaseName(std::string_view resource) {
    size_t slash = resource.rfind('/');
    return slash == std::string_view::npos ? resource : resource.substr(slash + 1);
}
}  // namespace

void Localization::Awake() {
    SetInstance(this);
    if (ChannelProfile::Current().systemLanguage) InitSystemLanguage();
}

bool Localization::IsChinese(SystemLanguage l) {
    return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified || l == SystemLanguage::ChineseTraditional;
}

SystemLanguage Localization::CurrentLanguage() {
    // The search below needs a world, so its absence is answered first.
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
            // Device languages not listed here, such as Japanese, fall back to English, because
            // GetLanguageFileName has no table name for them.
            case SystemLanguage::Chinese:
            case SystemLanguage::ChineseSimplified: pick = SystemLanguage::Chinese; break;
            case SystemLanguage::ChineseTraditional: pick = SystemLanguage::ChineseTraditional; break;
            case SystemLanguage::Spanish: pick = SystemLanguage::Spanish; break;
            default: break;
        }
        // Stored before loading, so the next start finds a name and no longer asks the device.
        UpdateSystemLanguage(pick);
        SetLanguage(pick);
        return;
    }
    // These names are compared with what UpdateSystemLanguage stored, not with table names:
    // traditional Chinese is "ChineseTraditional" here but its table is "ChineseT".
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
    // curLanguage is set before the table is read, so asking again for a language whose table
    // failed to load does not retry it.
    if (language == curLanguage) return;
    curLanguage = language;
    // Cleared ahead of the early returns: if no table is loaded, the map is empty instead of
    // holding texts of the former language.
    curLanguageDic.clear();
    if (languageV2) return;
    std::string file = GetLanguageFileName(language);
    if (file.empty()) return;
    for (const std::string& res : languages) {
        // For English, file is "English" and the entry "Language/English" matches. The first match
        // decides, even when it cannot be read.
        if (BaseName(res) != file) continue;
        std::string text;
        if (!eng::Resources::ReadText(res, ".txt", text)) {
            eng::Log::Error(res + ".txt: the language table cannot be read; texts show their keys");
            return;
        }
        std::vector<std::string> problems;
        // Problems are only logged and the table is still parsed, so one bad line does not cost
        // the others. Without a reference, texts are checked against the general argument limit.
        CheckTable(text, res + ".txt", nullptr, problems);
        if (!problems.empty())
            eng::Log::Error(problems.front() + (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more problems)" : ""));
        ParseTable(text, curLanguageDic);
        return;
    }
    if (!languages.empty()) eng::Log::Error("no language table for " + file + "; texts show their keys");
}

namespace {
// Length of the UTF-8 sequence at `s[i]`, or 0 when it is not a valid one (overlong forms, surrogates
// and values beyond U+10FFFF included).
size_t Utf8Length(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF;
    // continuation bytes (80 to BF) cannot lead either. All of them give 0.
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // The length is checked before the following bytes are read, so a sequence cut off at the end
    // of the line is refused without reading past it.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    const unsigned char d = static_cast<unsigned char>(s[i + 1]);
    // The second byte settles what the lead byte leaves open: E0 needs A0 or more to reach U+0800,
    // ED stops at 9F before the surrogates at U+D800, F0 needs 90 to reach U+10000, and F4 ends at
    // 8F, which is U+10FFFF.
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F)) return 0;
    return n;
}

// One more than the highest {index} of a text that formats, 0 without placeholders.
size_t PlaceholderCount(const std::string& text) {
    size_t count = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '{') continue;
        // A doubled brace is a literal one, so both characters are skipped: "{{0}} {1}" counts
        // only {1} and gives 2.
        if (text[i + 1] == '{') {
            ++i;
            continue;
        }
        // "{0} of {2}" gives 3, since the highest index counts and not the number of placeholders.
        // Reading digits stops once index reaches 1000000, which keeps a long run of digits from
        // overflowing.
        size_t index = 0, p = i + 1;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9' && index < 1000000) index = index * 10 + size_t(text[p++] - '0');
        if (p > i + 1) count = std::max(count, index + 1);
    }
    return count;
}
}  // namespace

void Localization::CheckTable(const std::string& text, const std::string& file, const std::map<std::string, std::string>* reference,
                              std::vector<std::string>& errors) {
    constexpr size_t kMaxArgs = 10;  // no text of the game is given more arguments
    std::string_view all(text);
    // Trim does not remove a byte order mark; left in place it would become part of the first key.
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    if (Trim(all).empty()) {
        errors.push_back(file + ": the language table is empty");
        return;
    }
    if (all.find('\0') != std::string_view::npos) {
        errors.push_back(file + ": binary data, not a language table");
        return;
    }
    size_t start = 0, lineNo = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::string at = file + ":" + std::to_string(++lineNo) + ": ";
        // Moved on before the checks, because several of them leave the loop body with continue
        // and would otherwise read the same line forever.
        start = end == std::string_view::npos ? all.size() : end + 1;
        bool utf8 = true;
        for (size_t i = 0; i < line.size() && utf8;) {
            size_t n = Utf8Length(line, i);
            utf8 = n > 0;
            // An invalid sequence adds 0 here; the loop then ends through utf8, not through i.
            i += n;
        }
        if (!utf8) {
            errors.push_back(at + "not valid UTF-8");
            continue;
        }
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        // The first '=' divides the line, so a text may contain more of them: "a=b=c" is key "a"
        // with text "b=c".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            errors.push_back(at + "no '=' between a key and its text");
            continue;
        }
        std::string key = Trim(line.substr(0, eq));
        std::string value = NewLineTrim(Trim(line.substr(eq + 1)));
        if (key.empty()) {
            errors.push_back(at + "no key before '='");
            continue;
        }
        // If the reference text for the key is "{0}/{1}", args becomes 2 and a {2} in this table
        // is reported. A key the reference lacks keeps the general limit.
        size_t args = kMaxArgs;
        if (reference)
            if (auto it = reference->find(key); it != reference->end()) args = PlaceholderCount(it->second);
        // The text is tried out with args dummy strings "x"; one without braces has nothing to
        // fill in and skips the trial.
        std::string formatted;
        if (value.find_first_of("{}") != std::string::npos &&
            !Util::TryFormat(value, std::vector<std::string>(args, std::string(1, 'x')), formatted))
            errors.push_back(at + "key '" + key + "': not a valid text for " + std::to_string(args) + " argument" + (args == 1 ? "" : "s") +
                             " (placeholders {0} to {" + std::to_string(args ? args - 1 : 0) + "}, alignments up to " +
                             std::to_string(Util::kMaxFormatWidth) + ")");
    }
}

// The event comes last so that handlers already read the new table. It is pushed even if the
// language was the current one.
void Localization::ChangeLanguage(SystemLanguage sl) {
    UpdateSystemLanguage(sl);
    SetLanguage(sl);
    if (auto* bus = VeskEvent::EventManager::Instance()) bus->PushEvent(UConst::Event_LanguageChanage, nullptr, {});
}

void Localization::ParseTable(const std::string& text, std::map<std::string, std::string>& out) {
    std::string_view all(text);
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    size_t start = 0;
    // With <= a text that ends in a newline gets one more, empty line, which has no '=' and adds
    // nothing; the break then ends the loop.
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
        // An entry takes one line of the table, so a line break within a text is written as a
        // backslash and an n. Other backslashes, a final one included, are kept.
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

// A missing key is itself used as the format, whereas GetString gives an empty text for it.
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
        // The empty name makes SetLanguage stop before its search, with the map left empty.
        default: return "";
    }
}

void LocalizationText::Start() {
    eng::Text* label = gameObject()->GetComponent<eng::Text>();
    text = label;
    if (!label) return;
    Localization* loc = Localization::Instance();
    // Without a manager the label is emptied, just as for a missing key.
    label->SetText(loc ? loc->GetString(key) : std::string());
}

TARVO_REGISTER(RegisterLocalization) {
    std::vector<std::pair<std::string, int>> langs;
    // Counts from 0 up to Unknown, so a member with a higher value than Unknown would not be
    // registered.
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
