#include "shell/AssetCheck.h"

#include "engine/app/Replay.h"
#include "engine/assets/Resources.h"
#include "engine/render/Animation.h"
#include "engine/render/TilePalette.h"
#include "shell/VeskGameCatalogue.h"
#include "shell/RunHooks.h"

int CheckAllAssets(std::ostream& out) {
    using eng::Resources;
    int problems = 0;
    int checked = 0;
    for (const char* folder : {"Scenes", "Prefabs", "WLevel"}) {
        for (auto& name : Resources::List(folder, ".json")) {
            std::vector<std::string> errors;
            ++checked;
            if (!Resources::LoadAsset(name, errors))
                for (auto& e : errors) {
                    out << e << "\n";
                    ++problems;
                }
        }
        for (const char* ext : {".replay"}) {
            for (auto& name : Resources::List(folder, ext)) {
                std::string text;
                std::vector<eng::ReplayEvent> events;
                std::vector<std::string> errors;
                ++checked;
                if (!Resources::ReadText(name, ext, text)) {
                    out << name << ext << ": cannot be read\n";
                    ++problems;
                    continue;
                }
                if (!eng::Replay::Parse(text, name + ext, RunHooks::Get().controlNames, events, errors))
                    for (auto& e : errors) {
                        out << e << "\n";
                        ++problems;
                    }
            }
        }
    }
    // Tile palettes, animator controllers and the configuration files.
    for (auto& name : Resources::List("Palettes", ".json")) {
        std::vector<std::string> errors;
        ++checked;
        if (!eng::TilePalette::Load(name, errors))
            for (auto& e : errors) {
                out << e << "\n";
                ++problems;
            }
    }
    for (auto& name : Resources::List("Anim", ".json")) {
        std::string text;
        std::vector<std::string> errors;
        eng::AnimatorController ctrl;
        ++checked;
        if (!Resources::ReadText(name, ".json", text) || !eng::AnimatorController::Parse(text, name + ".json", ctrl, errors)) {
            if (errors.empty()) errors.push_back(name + ".json: cannot be read");
            for (auto& e : errors) {
                out << e << "\n";
                ++problems;
            }
        }
    }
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
    Resources::ClearCache();
    out << checked << " assets checked, " << problems << " problem" << (problems == 1 ? "" : "s") << "\n";
    return problems;
}
