// The game loop: start-up to the start panel, and each level's load to its first frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "game/GameCtrl.h"
#include "game/LevelCatalogue.h"

namespace {
void Setup() {
    eng::Services::Get().Reset(true);
    eng::Resources::SetRoot(TARVO_SOURCE_ASSETS);
    eng::Prefs::Open("");
}

// Scene load, creation and start steps, until the start panel is shown (2 frames).
void BM_StartupToStartPanel(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        eng::World w;
        eng::SceneLoader::LoadScene("Main");
        w.Frame();
        w.Frame();
        benchmark::DoNotOptimize(GameCtrl::Instance());
        state.PauseTiming();
        eng::Resources::ClearCache();  // every start reads the files again
        state.ResumeTiming();
    }
    eng::Prefs::Close();
}
BENCHMARK(BM_StartupToStartPanel)->Unit(benchmark::kMillisecond);

// LoadLevel of one level (asset read and built on the first load, copied afterwards) plus its first frame.
void BM_LevelLoad(benchmark::State& state) {
    Setup();
    std::vector<std::pair<int, std::string>> levels;
    for (const LevelCatalogueType& t : LevelCatalogueTable()) {
        int id = t.firstId;
        for (const char* n : t.assetNames) {
            if (std::filesystem::exists(std::string(TARVO_SOURCE_ASSETS) + "/WLevel/" + n + ".json")) levels.push_back({id, n});
            ++id;
        }
    }
    if (levels.empty() || state.range(0) >= int64_t(levels.size())) {
        state.SkipWithError("no such level");
        return;
    }
    auto [id, name] = levels[size_t(state.range(0))];
    eng::World w;
    eng::SceneLoader::LoadScene("Main");
    w.Frame();
    w.Frame();
    GameCtrl* gc = GameCtrl::Instance();
    bool cold = state.range(1) != 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            eng::Resources::ClearCache();
            state.ResumeTiming();
        }
        gc->ClearLevelFlag();
        gc->LoadLevel(id, [gc] { gc->ShowPlayPanel(); });
        w.Frame();
    }
    state.SetLabel(name + (cold ? " (from the file)" : " (cached)"));
    eng::Prefs::Close();
}
BENCHMARK(BM_LevelLoad)->ArgsProduct({benchmark::CreateDenseRange(0, 1, 1), {0, 1}})->Unit(benchmark::kMillisecond);
}  // namespace
