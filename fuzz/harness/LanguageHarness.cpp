// The language-table parser and the tolerant format on arbitrary bytes.
#include <string>

#include "foundation/Localization.h"
#include "foundation/Util.h"
#include "fuzz/harness/Harness.h"

namespace fuzzh {

LanguageOutcome RunLanguageInput(std::string_view bytes) {
    LanguageOutcome out;
    auto fail = [&](std::string why) {
        if (out.problem.empty()) out.problem = std::move(why);
    };
    std::map<std::string, std::string> table;
    Localization::ParseTable(std::string(bytes), table);
    out.entries = table.size();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (auto& [key, text] : table) {
        if (!key.empty() && (isSpace(key.front()) || isSpace(key.back()))) fail("a key that is not trimmed: \"" + key + "\"");
        if (key.find('\n') != std::string::npos) fail("a key spans lines");
        if (!text.empty() && (isSpace(text.front()) || isSpace(text.back())) && text.front() != '\n' && text.back() != '\n')
            fail("a text that is not trimmed for key \"" + key + "\"");
        // Tables are used as format strings: any text must format without a crash.
        std::string formatted;
        Util::TryFormat(text, {"1", "2", "3"}, formatted);
    }
    return out;
}

}  // namespace fuzzh
