// What a run of tarvo reports about the game, and --level.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "game/LevelCatalogue.h"
#include "shell/RunHooks.h"

namespace {
// Report figures to a tenth of a millisecond or unit: enough to read, stable to compare.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Gives JSON null until a run has ended. Empty cause, component and by become null rather than "",
// and unit is an [x, y] pair or null, so a reader can tell "none" from a value. The ordered type
// keeps the keys in the order written here.
nlohmann::ordered_json EndJson(const GameCtrl& gc) {
    if (!gc.runEnded()) return nullptr;
    const RunEnd& e = gc.lastEnd();
    nlohmann::ordered_json j;
    j["result"] = e.won ? "won" : "lost";
    j["cause"] = e.cause.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(e.cause);
    j["component"] = e.component.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(e.component);
    j["by"] = e.by.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(e.by);
    j["skip"] = e.skip;
    j["time"] = Round4(e.time);
    j["unit"] = e.hasUnit ? nlohmann::ordered_json::array({Round4(e.unit.x), Round4(e.unit.y)}) : nlohmann::ordered_json();
    return j;
}
}  // namespace

TARVO_REGISTER(RegisterGameRunHooks) {
    RunHooks& h = RunHooks::Get();
    h.report.push_back([](nlohmann::ordered_json& r) {
        // Written before the controller is looked for, so a scene without one still reports its
        // buttons.
        r["buttons"] = eng::Button::ClickablePaths();
        GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
        if (!gc) return;
        r["state"] = EGameStateName(gc->gameState);
        r["level"] = gc->curGameLevel.get() ? gc->curLevelId : 0;  // 0: no level loaded
        // "none" covers a run still going on; gameResult is read only once the run has ended.
        r["result"] = gc->runEnded() ? (gc->gameResult ? "won" : "lost") : "none";
        r["end"] = EndJson(*gc);
    });
    h.listLevels = [](std::string& out) {
        for (const LevelCatalogueType& t : LevelCatalogueTable()) {
            // Ids are not stored beside the names: they count up from the type's first id, so the
            // first Hell line reads "301 Hell Level_HellDraw".
            int id = t.firstId;
            for (const char* name : t.assetNames)
                out += std::to_string(id++) + " " + LevelTypeName(t.type) + " " + name + "\n";
        }
    };
    // As the level select opens a level: the checkpoint is cleared first.
    h.openLevel = [](int id, std::string& why) {
        // Each failing path fills why before returning false; on success why is left untouched.
        GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
        if (!gc) {
            why = "the scene has no game controller";
            return false;
        }
        const LevelData* data = gc->GetLevelData(id);
        if (!data) {
            why = "the catalogue has no level " + std::to_string(id) + " (tarvo --list-levels lists them)";
            return false;
        }
        // The placeholder holds real ids, 371, 436 and 516, so the lookup above finds it and it
        // has to be refused by name.
        if (data->assetName == "Level_Template") {
            why = "level " + std::to_string(id) + " is the placeholder \"Level_Template\": no level is made for it yet";
            return false;
        }
        // The error count before loading doubles as an index: if it was 3, errorLines()[3] is the
        // first line logged from here on. It must be taken before ClearLevelFlag and LoadLevel.
        const int before = eng::Log::errorCount();
        gc->ClearLevelFlag();
        gc->LoadLevel(id, [gc] { gc->ShowPlayPanel(); });
        // Success is judged by the level being there as soon as LoadLevel returns, not by the
        // callback.
        if (gc->curGameLevel.get()) return true;
        // The loader's own words: the first problem it logged.
        const std::vector<std::string>& lines = eng::Log::errorLines();
        // If the load failed without logging anything, the index is past the end and a general
        // message naming the asset is used.
        why = size_t(before) < lines.size() ? lines[size_t(before)] : "WLevel/" + data->assetName + ".json did not load";
        return false;
    };
}
