/*
 * Runs the files of the asset folders through loaders and parsers of the engine and the game, and
 * reports what they object to. ListChecked supplies the names of one folder; CheckAllAssets loops
 * over them in blocks, one kind of asset after another, and the blocks share two counters and one
 * output stream. A check collects its messages in a fresh error list, which is then printed line
 * by line and added to the problem count. A bad file does not end the run, so one pass reports on
 * the whole set.
 */
#include "shell/AssetCheck.h"

#include <map>
#include <set>

#include "channels/ChannelProfile.h"
#include "engine/app/Replay.h"
#include "engine/assets/Resources.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprites.h"
#include "engine/render/TilePalette.h"
#include "foundation/Localization.h"
#include "shell/VeskGameCatalogue.h"
#include "shell/RunHooks.h"

namespace {
// Files of a folder with `ext`; entries that cannot be read are counted and printed as problems.
std::vector<std::string> ListChecked(std::string_view folder, std::string_view ext, std::ostream& out, int& problems) {
    // List fills this with the entries it could not read. They raise the caller's problem count
    // here, while the checked count goes up just for the names that are returned.
    std::vector<std::string> unreadable;
    auto names = eng::Resources::List(folder, ext, &unreadable);
    for (auto& e : unreadable) {
        out << e << "\n";
        ++problems;
    }
    return names;
}
}  // namespace

int CheckAllAssets(std::ostream& out) {
    using eng::Resources;
    // The totals count different things: checked goes up once per asset tried, problems once per
    // printed message. A scene with three errors adds 1 to checked and 3 to problems.
    int problems = 0;
    int checked = 0;
    for (const char* folder : {"Scenes", "Prefabs", "WLevel"}) {
        for (auto& name : ListChecked(folder, ".json", out, problems)) {
            std::vector<std::string> errors;
            ++checked;
            if (!Resources::LoadAsset(name, errors))
                for (auto& e : errors) {
                    out << e << "\n";
                    ++problems;
                }
        }
        // Replays are looked for in all three folders, not just beside the levels.
        for (const char* ext : {".replay"}) {
            for (auto& name : ListChecked(folder, ext, out, problems)) {
                std::string text;
                std::vector<eng::ReplayEvent> events;
                std::vector<std::string> errors;
                ++checked;
                // A failed read is counted here, and the continue keeps the parser from running on
                // text that was never read.
                if (!Resources::ReadText(name, ext, text)) {
                    out << name << ext << ": cannot be read\n";
                    ++problems;
                    continue;
                }
                // Parse is given the control names held by RunHooks, so the verdict on a replay
                // can depend on what RunHooks contains when the check runs.
                if (!eng::Replay::Parse(text, name + ext, RunHooks::Get().controlNames, events, errors))
                    for (auto& e : errors) {
                        out << e << "\n";
                        ++problems;
                    }
            }
        }
    }
    // Tile palettes, animator controllers and the configuration files.
    for (auto& name : ListChecked("Palettes", ".json", out, problems)) {
        std::vector<std::string> errors;
        ++checked;
        if (!eng::TilePalette::Load(name, errors))
            for (auto& e : errors) {
                out << e << "\n";
                ++problems;
            }
    }
    for (auto& name : ListChecked("Anim", ".json", out, problems)) {
        std::string text;
        std::vector<std::string> errors;
        eng::AnimatorController ctrl;
        ++checked;
        // The order matters: Parse runs only if the text was read. The controller it fills is
        // thrown away, as just the messages are wanted.
        if (!Resources::ReadText(name, ".json", text) || !eng::AnimatorController::Parse(text, name + ".json", ctrl, errors)) {
            // A failed read leaves the list empty, so a message is added; otherwise the failure
            // would be neither printed nor counted.
            if (errors.empty()) errors.push_back(name + ".json: cannot be read");
            for (auto& e : errors) {
                out << e << "\n";
                ++problems;
            }
        }
    }
    // This file and Config/Channels may be absent: a missing one is neither counted nor reported.
    if (Resources::Exists("Config/VeskGames", ".json")) {
        VeskGameCatalogue catalogue;
        std::vector<std::string> errors;
        ++checked;
        if (!VeskGameCatalogue::Load(catalogue, errors))
            for (auto& e : errors) {
                out << e << "\n";
                ++problems;
            }
    }
    if (Resources::Exists("Config/Channels", ".json")) {
        std::string text;
        std::vector<std::string> errors;
        ++checked;
        Resources::ReadText("Config/Channels", ".json", text);
        ChannelProfile::Parse(text, "Config/Channels.json", errors);
        for (auto& e : errors) {
            out << e << "\n";
            ++problems;
        }
    }
    // Images and their sprite settings, as the renderer reads them.
    std::set<std::string> sprites;
    // Both listings go into one set, so an image that also has a settings file is checked once,
    // and a settings file without an image is still checked.
    for (auto& name : ListChecked("", ".png", out, problems)) sprites.insert(name);
    for (auto& name : ListChecked("", ".meta.json", out, problems)) sprites.insert(name);
    for (auto& name : sprites) {
        std::vector<std::string> errors;
        ++checked;
        if (!eng::Sprites::Check(name, errors))
            for (auto& e : errors) {
                out << e << "\n";
                ++problems;
            }
    }
    // Language tables: all of them once there is one; texts of other languages are checked against the
    // English one, whose placeholders are the arguments the game gives.
    const std::vector<std::string> tables = ListChecked("Language", ".txt", out, problems);
    if (!tables.empty()) {
        std::map<std::string, std::string> english;
        std::string text;
        // If the English table cannot be read the map stays empty; the loop below then reports
        // that table as missing.
        if (Resources::ReadText("Language/English", ".txt", text)) Localization::ParseTable(text, english);
        for (eng::SystemLanguage l : {eng::SystemLanguage::Chinese, eng::SystemLanguage::ChineseTraditional, eng::SystemLanguage::English,
                                      eng::SystemLanguage::Spanish}) {
            const std::string name = "Language/" + Localization::GetLanguageFileName(l);
            std::vector<std::string> errors;
            ++checked;
            // The shared text buffer is used only after a successful read, so a missing table is
            // never checked with the previous language's text.
            if (!Resources::ReadText(name, ".txt", text)) errors.push_back(name + ".txt: missing (every language needs its table)");
            else Localization::CheckTable(text, name + ".txt", l == eng::SystemLanguage::English ? nullptr : &english, errors);
            for (auto& e : errors) {
                out << e << "\n";
                ++problems;
            }
        }
    }
    // Drops what the checks left in the resource cache, so that it does not outlive them.
    Resources::ClearCache();
    out << checked << " assets checked, " << problems << " problem" << (problems == 1 ? "" : "s") << "\n";
    return problems;
}
