// What a run of tarvo reports about the game, and --level.
#include <nlohmann/json.hpp>

#include "engine/reflect/Register.h"
#include "engine/ui/Button.h"
#include "game/GameCtrl.h"
#include "game/GameLevel.h"
#include "game/LevelCatalogue.h"
#include "shell/RunHooks.h"

TARVO_REGISTER(RegisterGameRunHooks) {
    RunHooks& h = RunHooks::Get();
    h.report.push_back([](nlohmann::ordered_json& r) {
        r["buttons"] = eng::Button::ClickablePaths();
        GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
        if (!gc) return;
        r["state"] = EGameStateName(gc->gameState);
        r["level"] = gc->curGameLevel.get() ? gc->curLevelId : 0;  // 0: no level loaded
        r["result"] = gc->runEnded() ? (gc->gameResult ? "won" : "lost") : "none";
    });
    h.listLevels = [](std::string& out) {
        for (const LevelCatalogueType& t : LevelCatalogueTable()) {
            int id = t.firstId;
            for (const char* name : t.assetNames)
                out += std::to_string(id++) + " " + LevelTypeName(t.type) + " " + name + "\n";
        }
    };
    // As the level select opens a level: the checkpoint is cleared first.
    h.openLevel = [](int id) {
        GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
        if (!gc || !gc->GetLevelData(id)) return false;
        gc->ClearLevelFlag();
        gc->LoadLevel(id, [gc] { gc->ShowPlayPanel(); });
        return gc->curGameLevel.get() != nullptr;
    };
}
