// Input benchmarks: pan gestures following many fingers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

namespace {
// One frame of `fingers` moving fingers seen by four recognizers (a level with several touch puzzles).
void BM_PanGesturesMovingFingers(benchmark::State& state) {
    const int fingers = int(state.range(0));
    eng::Input::Reset();
    std::vector<std::unique_ptr<eng::PanGesture>> gestures;
    int calls = 0;
    for (int i = 0; i < 4; ++i) {
        gestures.push_back(std::make_unique<eng::PanGesture>(1, 32, 0));
        gestures.back()->stateUpdated = [&calls](eng::PanGesture&) { ++calls; };
        eng::Gestures::Add(gestures.back().get());
    }
    for (int f = 0; f < fingers; ++f) eng::Input::Pointer({f, eng::PointerPhase::Down, {float(100 * f), 50}});
    float x = 0;
    for (auto _ : state) {
        x += 1;
        for (int f = 0; f < fingers; ++f) eng::Input::Pointer({f, eng::PointerPhase::Move, {float(100 * f) + x, 50}});
        eng::Gestures::UpdateAll();
        eng::Input::EndFrame();
    }
    benchmark::DoNotOptimize(calls);
    for (auto& g : gestures) eng::Gestures::Remove(g.get());
    eng::Input::Reset();
    state.SetLabel("ns per frame");
}
BENCHMARK(BM_PanGesturesMovingFingers)->Arg(1)->Arg(10);
}  // namespace
