/*
 * Builds the hint texts for unknown field and type names. Both message builders gather the known
 * names and pass them to NearestName, which scores each by edit distance and keeps the closest
 * within a limit. An empty result means that no suggestion is shown.
 */
#include "engine/reflect/NameHint.h"

#include <algorithm>
#include <cctype>

#include "engine/reflect/TypeRegistry.h"

namespace eng {
namespace {
// The cast is needed because std::tolower is undefined for negative char values.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Edits between a and b (insert, delete, replace, swap of neighbours), letter case ignored.
size_t Distance(std::string_view a, std::string_view b) {
    // Three rows replace the full table: prev is the row for one character less of a, prev2 for
    // two less, which the swap case needs. "Paly" against "Play" thus costs 1, not 2.
    const size_t n = a.size(), m = b.size();
    std::vector<size_t> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (size_t j = 0; j <= m; ++j) prev[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= m; ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
        prev2.swap(prev);
        prev.swap(cur);
    }
    // The last swap moved the finished row into prev; for an empty a it still holds the initial
    // row, giving m.
    return prev[m];
}
}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string>& candidates) {
    // A third of the name, at least one and at most three edits, is still a typo.
    const size_t limit = std::clamp<size_t>(name.size() / 3, 1, 3);
    std::string best;
    // Starting one above the limit rejects anything farther away. "sped" has limit 1 and finds
    // "speed". On a tie the earlier candidate stays.
    size_t bestDistance = limit + 1;
    for (const std::string& c : candidates) {
        size_t d = Distance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::string UnknownFieldMessage(const TypeInfo& type, std::string_view field) {
    std::vector<std::string> names;
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields) names.push_back(f.name);
    names.push_back("enabled");
    std::string msg = type.name + " has no field \"" + std::string(field) + "\"";
    std::string near = NearestName(field, names);
    if (!near.empty()) msg += " (did you mean \"" + near + "\"?)";
    msg += "; " + type.name + " has: ";
    for (size_t i = 0; i < names.size(); ++i) msg += (i ? ", " : "") + names[i];
    return msg;
}

std::string TypeNameHint(std::string_view typeName) {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::Get().Types())
        if (t->create && t->name != "Component") names.push_back(t->name);
    std::string near = NearestName(typeName, names);
    return near.empty() ? std::string() : "; did you mean \"" + near + "\"?";
}

}  // namespace eng
