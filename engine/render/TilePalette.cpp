/*
 * Reads tile legends, lists of "c=SpriteName", from palette files and from a map's own list. Load
 * looks in a cache by name and, on a miss, has Parse check the JSON and hand its legend to
 * AddEntries, which runs ParseEntry on each string and merges the good ones. Problems are
 * collected as messages, so one pass can show several mistakes.
 */
#include "engine/render/TilePalette.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/assets/Resources.h"

namespace eng {

// Fills `out` on success and `why` on failure, leaving the other untouched. "#=Art/ground" gives
// '#' and "Art/ground".
bool TilePalette::ParseEntry(std::string_view text, TileLegendEntry& out, std::string& why) {
    // The character is a single byte: a non-ASCII one in UTF-8 takes several, so '=' is not at
    // index 1 and the entry is refused.
    if (text.size() < 3 || text[1] != '=') {
        why = "\"" + std::string(text) + "\" is not \"c=SpriteName\"";
        return false;
    }
    if (text[0] == '.' || text[0] == ' ') {
        why = std::string("'") + text[0] + "' marks an empty cell and takes no sprite";
        return false;
    }
    std::string_view sprite = text.substr(2);
    if (!Resources::ValidName(sprite)) {
        why = "\"" + std::string(sprite) + "\" is not a valid sprite name";
        return false;
    }
    out.ch = text[0];
    out.sprite = std::string(sprite);
    return true;
}

// With "#=A" already in `into`, the list "#=B", "#=C" leaves "#=B" and reports index 1.
void TilePalette::AddEntries(const std::vector<std::string>& list, std::vector<TileLegendEntry>& into,
                             const std::function<void(size_t, const std::string&)>& report) {
    std::string seen;  // characters of this list: one given twice is a mistake, one from elsewhere is replaced
    for (size_t i = 0; i < list.size(); ++i) {
        TileLegendEntry e;
        std::string why;
        if (!ParseEntry(list[i], e, why)) {
            report(i, why);
            continue;
        }
        if (seen.find(e.ch) != std::string::npos) {
            report(i, std::string("'") + e.ch + "' is given twice");
            continue;
        }
        // Noted only after a good parse, so a malformed entry does not make a later correct one
        // count as a duplicate.
        seen += e.ch;
        auto it = into.begin();
        while (it != into.end() && it->ch != e.ch) ++it;
        // Replacing the sprite in place keeps one entry per character and the order of the
        // entries.
        if (it != into.end()) it->sprite = std::move(e.sprite);
        else into.push_back(std::move(e));
    }
}

bool TilePalette::Parse(std::string_view text, const std::string& file, TilePalette& out, std::vector<std::string>& errors) {
    using json = nlohmann::json;
    // The caller's list may already hold messages, so success means that none were added here.
    const size_t before = errors.size();
    // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(file + (doc.is_discarded() ? ": invalid JSON" : ": the file must hold one JSON object"));
        return false;
    }
    if (!doc.contains("kind") || doc["kind"] != "palette") {
        errors.push_back(file + ": \"kind\" must be \"palette\"");
        return false;
    }
    // An unknown key makes the result false but does not stop the parse, so legend mistakes are
    // reported in the same run.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "kind" && it.key() != "about" && it.key() != "legend") errors.push_back(file + ": unknown top-level key \"" + it.key() + "\"");
    const json* legend = doc.contains("legend") ? &doc["legend"] : nullptr;
    if (!legend || !legend->is_array() || legend->empty()) {
        errors.push_back(file + ": a palette needs \"legend\": [\"c=SpriteName\", ...]");
        return false;
    }
    std::vector<std::string> list;
    for (size_t i = 0; i < legend->size(); ++i) {
        const json& e = (*legend)[i];
        if (!e.is_string()) {
            errors.push_back(file + ": legend[" + std::to_string(i) + "]: expected \"c=SpriteName\"");
            list.emplace_back();  // keeps the indices of the entries after it
            continue;
        }
        list.push_back(e.get<std::string>());
    }
    out.entries.clear();
    AddEntries(list, out.entries, [&](size_t i, const std::string& why) {
        // An empty string that really stands in the file is still reported; just the placeholders
        // are skipped.
        if (list[i].empty() && !(*legend)[i].is_string()) return;  // reported above
        errors.push_back(file + ": legend[" + std::to_string(i) + "]: " + why);
    });
    return errors.size() == before;
}

std::shared_ptr<const TilePalette> TilePalette::Load(std::string_view name, std::vector<std::string>& errors) {
    struct Entry {
        std::shared_ptr<const TilePalette> palette;
        std::vector<std::string> errors;
    };
    static std::unordered_map<std::string, Entry> cache;
    static uint64_t generation = 0;
    // A new resource generation drops the whole cache, while palettes still held by callers live
    // on through their shared_ptr.
    if (generation != Resources::generation()) {
        cache.clear();
        generation = Resources::generation();
    }
    std::string key(name);
    auto it = cache.find(key);
    if (it == cache.end()) {
        Entry e;
        std::string text;
        auto p = std::make_shared<TilePalette>();
        // On failure the palette stays null, even if some entries were good.
        if (Resources::ReadJsonAsset(name, text, e.errors) && Parse(text, key + ".json", *p, e.errors)) e.palette = std::move(p);
        // Failures are cached too: later calls get the same messages without reading the file
        // again.
        it = cache.emplace(key, std::move(e)).first;
    }
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.palette;
}

}  // namespace eng
