// Headless cost of a steady frame in every level of the catalogue, the unit standing at its start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "game/GameCtrl.h"
#include "game/LevelCatalogue.h"

namespace {

struct LevelEntry {
    int id;
    std::string name;
};

std::vector<LevelEntry> CatalogueLevels() {
    std::vector<LevelEntry> out;
    for (const LevelCatalogueType& t : LevelCatalogueTable()) {
        int id = t.firstId;
        for (const char* n : t.assetNames) {
            if (std::filesystem::exists(std::string(TARVO_SOURCE_ASSETS) + "/WLevel/" + n + ".json")) out.push_back({id, n});
            ++id;
        }
    }
    return out;
}

void LevelFrame(benchmark::State& state, LevelEntry level) {
    eng::Log::SetEnabled(false);
    eng::Services::Get().Reset(true);
    eng::Resources::SetRoot(TARVO_SOURCE_ASSETS);
    eng::Prefs::Open("");
    {
        eng::World w;
        eng::SceneLoader::LoadScene("Main");
        w.Frame();
        w.Frame();
        GameCtrl* gc = GameCtrl::Instance();
        gc->ClearLevelFlag();
        gc->LoadLevel(level.id, [gc] { gc->ShowPlayPanel(); });
        for (int i = 0; i < 90; ++i) w.Frame();  // 3 s in: the opening moves have settled
        for (auto _ : state) w.Frame();
        // Simulated frames per second of game time on one core.
        state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    eng::Prefs::Close();
    eng::Log::SetEnabled(true);
}

const bool kRegistered = [] {
    for (const LevelEntry& l : CatalogueLevels())
        benchmark::RegisterBenchmark(("BM_LevelFrame/" + l.name).c_str(), LevelFrame, l)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
