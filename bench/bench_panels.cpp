// Panel benchmarks: a software-rendered frame of the Showcase scene, a language change of the whole
// scene, and one label rebuilt in another language.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Localization.h"

namespace {
using namespace eng;

// The Showcase scene after one second, on a 1920×1080 software surface.
struct ShowcaseFixture {
    ShowcaseFixture() {
        Log::SetEnabled(false);
        Resources::SetRoot(TARVO_SOURCE_ASSETS);
        Services::Get().Reset(true);
        Prefs::Open("");
        Prefs::SetString("systemLanguage", "English");
        world = std::make_unique<World>();
        SceneLoader::LoadScene("Showcase");
        for (int i = 0; i < 30; ++i) world->Frame();
        surf = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surf);
        dev = std::make_unique<RenderDevice>(renderer);
        Renderer::DrawFrame(*dev);  // warm: textures and glyphs
    }
    ~ShowcaseFixture() {
        dev.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surf);
        world.reset();
        Prefs::Close();
        Log::SetEnabled(true);
    }
    std::unique_ptr<World> world;
    SDL_Surface* surf = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<RenderDevice> dev;
};

void BM_ShowcaseSoftwareFrame(benchmark::State& state) {
    ShowcaseFixture f;
    for (auto _ : state) {
        f.dev->Invalidate();  // the whole frame is drawn each time
        Renderer::DrawFrame(*f.dev);
        SDL_RenderPresent(f.renderer);
    }
    state.counters["drawCalls"] = Renderer::lastStats().drawCalls;
    state.counters["quads"] = Renderer::lastStats().quads;
}
BENCHMARK(BM_ShowcaseSoftwareFrame)->Unit(benchmark::kMillisecond);

// The same frame again with nothing changed: recorded, found equal, not drawn.
void BM_ShowcaseUnchangedFrame(benchmark::State& state) {
    ShowcaseFixture f;
    for (auto _ : state)
        if (Renderer::DrawFrame(*f.dev)) SDL_RenderPresent(f.renderer);
}
BENCHMARK(BM_ShowcaseUnchangedFrame)->Unit(benchmark::kMillisecond);

// A language button pressed: the table is loaded, every panel label is filled again and the next
// frame lays them out (glyphs of both languages already in the atlas after the first rounds).
void BM_ShowcaseLanguageChange(benchmark::State& state) {
    ShowcaseFixture f;
    Localization* loc = Localization::Instance();
    bool zh = false;
    for (auto _ : state) {
        zh = !zh;
        loc->ChangeLanguage(zh ? SystemLanguage::Chinese : SystemLanguage::English);
        Renderer::DrawFrame(*f.dev);
    }
    state.counters["drawCalls"] = Renderer::lastStats().drawCalls;
}
BENCHMARK(BM_ShowcaseLanguageChange)->Unit(benchmark::kMillisecond);

// One panel label given another language's text and laid out from scratch (no cached layout, glyphs
// rasterised anew): the worst case of a label after a language change.
void BM_LabelRebuiltOnLanguageChange(benchmark::State& state) {
    ShowcaseFixture f;
    GameObject* g = f.world->FindByPath("UIRootCanvas/Showcase/Root/LanguagesCard/RichSample");
    Text* label = g ? g->GetComponent<Text>() : nullptr;
    RectState rs;
    if (!label || !ComputeRectState(g, rs)) {
        state.SkipWithError("no label");
        return;
    }
    const char* texts[] = {"<color=#E8503A>红色</color>、<color=green>绿色</color>和<size=60>大号</size>文字\n分两行显示",
                           "Palabras <color=#E8503A>rojas</color>, <color=green>verdes</color> y <size=60>grandes</size>\nen dos líneas",
                           "<color=#E8503A>紅色</color>、<color=green>綠色</color>和<size=60>大號</size>文字\n分兩行顯示",
                           "<color=#E8503A>Red</color>, <color=green>green</color> and <size=60>big</size> words\nover two lines"};
    int i = 0;
    for (auto _ : state) {
        Fonts::ClearCaches();
        label->SetText(texts[i++ % 4]);
        benchmark::DoNotOptimize(&label->Build(rs, 1));
    }
}
BENCHMARK(BM_LabelRebuiltOnLanguageChange)->Unit(benchmark::kMillisecond);

}  // namespace
