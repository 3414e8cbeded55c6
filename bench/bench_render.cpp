// Rendering benchmarks: a software-rendered frame of 500 sprites and 50 labels, a label rebuilt.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using namespace eng;

const char* kSprites[] = {"Art/world/unit_idle", "Art/world/coin", "Art/terrain/ground_top", "Art/world/spike", "Art/world/box"};
const char* kLabels[] = {"开始游戏", "Start", "Ajustes ¿Añadir?", "繁體中文", "日本語 한국어"};

void BuildScene() {
    auto* cam = W().CreateObject("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5.4f;
    for (int i = 0; i < 500; ++i) {
        auto* s = W().CreateObject("s" + std::to_string(i))->AddComponent<SpriteRenderer>();
        s->sprite = kSprites[i % 5];
        // 5 and 3 share no factor, so all fifteen pairs of sprite and sorting order occur, and the
        // draw order mixes textures within each layer.
        s->sortingOrder = i % 3;
        // A grid of 25 columns and 20 rows: sprite 0 sits at (-9, -5) and sprite 499, in column 24
        // and row 19, at (9, 4.5).
        s->transform()->SetPosition({float(i % 25) * 0.75f - 9, float(i / 25) * 0.5f - 5, 0});
    }
    GameObject* canvas = W().CreateObject("UIRootCanvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    for (int i = 0; i < 40; ++i) {
        GameObject* g = W().CreateObject("l" + std::to_string(i), canvas->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->sizeDelta = {360, 80};
        // Five columns and eight rows, from (-760, -400) to (760, 370). The steps of 380 and 110
        // exceed the 360 by 80 size, so neighbouring buttons do not overlap.
        rt->SetAnchoredPosition({float(i % 5) * 380 - 760, float(i / 5) * 110 - 400});
        g->AddComponent<Image>()->sprite = "Art/ui/button_blue_normal";
        GameObject* l = W().CreateObject("t", g->transform());
        auto* t = l->AddComponent<Text>();
        // The number makes every label's string different, so the 40 labels are 40 separate texts
        // to lay out.
        t->text = std::string(kLabels[i % 5]) + " " + std::to_string(i);
        t->fontSize = 40;
        t->alignment = TextAnchor::MiddleCenter;
    }
    // Ten world-space labels bring the total, with the 40 on the canvas, to the 50 in the
    // benchmark's name.
    for (int i = 0; i < 10; ++i) {
        auto* t = W().CreateObject("m" + std::to_string(i))->AddComponent<TextMesh>();
        t->text = kLabels[i % 5];
        t->fontSize = 40;
        t->characterSize = 0.1f;
        t->transform()->SetPosition({float(i) - 5, 3, 0});
    }
}

void BM_SoftwareFrame500Sprites50Labels(benchmark::State& state) {
    Resources::SetRoot(TARVO_SOURCE_ASSETS);
    Services::Get().Reset(true);
    World w;
    // BuildScene reaches the world through W(), so w has to be constructed before this call.
    BuildScene();
    w.Frame();
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    // The software renderer draws into the surface's memory, so no window is needed.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    {
        // The inner scope ends the device before the renderer it was built on is destroyed below.
        RenderDevice dev(r);
        Renderer::DrawFrame(dev);  // warm: textures and glyphs
        for (auto _ : state) {
            dev.Invalidate();  // the whole frame is drawn each time
            Renderer::DrawFrame(dev);
            SDL_RenderPresent(r);
        }
        state.counters["drawCalls"] = Renderer::lastStats().drawCalls;
        state.counters["quads"] = Renderer::lastStats().quads;
    }
    // The renderer targets the surface, so it is destroyed first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}
BENCHMARK(BM_SoftwareFrame500Sprites50Labels)->Unit(benchmark::kMillisecond);

void BM_LabelRebuilt(benchmark::State& state) {
    // A label whose text changes (e.g. on a language change): parse, lay out, rasterise new glyphs.
    const char* texts[] = {"<color=#FFCC00>第 12 关</color>\n剩余时间 30 秒", "Level 12\nTime left 30 s",
                           "Nivel 12\n¿Tiempo? 30 s", "第 12 關\n剩餘時間 30 秒"};
    TextSettings s;
    s.fontSize = 44;
    s.wrap = true;
    s.boxWidth = 600;
    s.boxHeight = 200;
    s.anchor = TextAnchor::MiddleCenter;
    int i = 0;
    for (auto _ : state) {
        Fonts::ClearCaches();  // nothing cached: a full rebuild
        // The four texts take turns, so the reported time is an average over the different scripts
        // and lengths.
        benchmark::DoNotOptimize(Fonts::Layout(texts[i++ % 4], s));
    }
}
BENCHMARK(BM_LabelRebuilt)->Unit(benchmark::kMillisecond);

void BM_LabelRelaidFromWarmGlyphs(benchmark::State& state) {
    TextSettings s;
    s.fontSize = 44;
    s.wrap = true;
    s.boxWidth = 600;
    int i = 0;
    // This untimed layout rasterises all ten digits and the fixed characters, which are the only
    // glyphs the loop needs.
    Fonts::Layout("剩余时间 0123456789 秒", s);
    // The growing number gives a new string on each pass, so a finished layout cannot simply be
    // reused. Building the string is part of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(Fonts::Layout("剩余时间 " + std::to_string(i++) + " 秒", s));
}
BENCHMARK(BM_LabelRelaidFromWarmGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace
