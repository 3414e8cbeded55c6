// The game loop: start-up to the start panel, and each level's load to its first frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <SDL2/SDL.h>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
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

// The start panel (its clouds and title move) drawn by the software renderer into a 1280×720
// framebuffer of a window's format, one frame of its own animation after another: 0 SDL's blits,
// the whole frame each time (as before the device drew scaled copies itself); 1 the device's blits,
// the whole frame; 2 the device's blits, only what changed. The game's update is not timed.
void BM_StartPanelSoftwareFrame(benchmark::State& state) {
    Setup();
    eng::Services::Get().screenWidth = 1280;
    eng::Services::Get().screenHeight = 720;
    const int mode = int(state.range(0));
    {
        eng::World w;
        eng::SceneLoader::LoadScene("Main");
        for (int i = 0; i < 30; ++i) w.Frame();  // past the panel's opening
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
        {
            eng::RenderDevice dev(r, mode == 0 ? nullptr : surf);
            dev.SetPartialRedraw(mode == 2);
            eng::Renderer::DrawFrame(dev);
            SDL_RenderFlush(r);
            int frames = 0, partial = 0;
            double area = 0;
            for (auto _ : state) {
                state.PauseTiming();
                w.Frame();
                state.ResumeTiming();
                if (mode != 2) dev.Invalidate();
                if (eng::Renderer::DrawFrame(dev)) ++frames;
                SDL_RenderFlush(r);
                if (dev.lastPartial()) {
                    ++partial;
                    int n = 0;
                    const int* rc = dev.redrawn(&n);
                    for (int i = 0; i < n; ++i) area += double(rc[i * 4 + 2]) * rc[i * 4 + 3];
                }
            }
            state.counters["partial_share"] = frames ? double(partial) / frames : 0;
            state.counters["redrawn_share"] = partial ? area / partial / (1280.0 * 720.0) : 1;
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surf);
    }
    eng::Prefs::Close();
}
BENCHMARK(BM_StartPanelSoftwareFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
