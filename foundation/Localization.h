#pragma once
// Text keys -> texts of the current language. Each language has one table (key=value lines) given to
// the manager by resource name; the current language's table is parsed into a map.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Services.h"
#include "foundation/Singleton.h"

namespace eng {
class Text;
}

class Localization : public Singleton<Localization> {
public:
    bool languageV2 = false;  // true: no table is loaded (the map stays empty)
    eng::SystemLanguage curLanguage = eng::SystemLanguage::Unknown;
    std::vector<std::string> languages;  // table resource names ("Language/Chinese", ...)
    std::map<std::string, std::string> curLanguageDic;

    void Awake() override;

    // The text for `key`; empty when missing.
    std::string GetString(const std::string& key) const;
    // The text for `key` (or `key` when missing) with {0}, {1}, ... filled from `p`. A text that is not
    // a valid format for these arguments is returned unchanged.
    std::string GetFormatString(const std::string& key, const std::vector<std::string>& p) const;
    void SetLanguage(eng::SystemLanguage language);
    // Stores the member name of `sl` as the player's choice.
    void UpdateSystemLanguage(eng::SystemLanguage sl);
    void InitSystemLanguage();
    // What a language button does: store the choice, switch, and tell the bus ("language_change").
    void ChangeLanguage(eng::SystemLanguage sl);

    static std::string GetLanguageShowName(eng::SystemLanguage sl);
    static std::string GetLanguageFileName(eng::SystemLanguage sl);
    static std::string NewLineTrim(const std::string& str);
    // Adds the entries of a table text to `out` (a repeated key keeps its last text).
    static void ParseTable(const std::string& text, std::map<std::string, std::string>& out);
    // Problems of a table text as the game would read it, one message each naming `file` and the line:
    // an empty or binary file, bytes that are not UTF-8, a line (not blank, not a "#" comment) without
    // "=", a text that is not a valid format. A text's placeholders may not go beyond those the same key
    // has in `reference` (the table the arguments are written for), when it is given and has the key.
    static void CheckTable(const std::string& text, const std::string& file, const std::map<std::string, std::string>* reference,
                           std::vector<std::string>& errors);
    // Language of the running manager, Unknown when there is none (never creates one).
    static eng::SystemLanguage CurrentLanguage();
    static bool IsChinese(eng::SystemLanguage l);
};

// Sets the UI label on its object to the text of `key` when it starts.
class LocalizationText : public eng::Component {
public:
    std::string key;
    eng::Ref<eng::Text> text;
    void Start() override;
};
