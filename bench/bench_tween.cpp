// Tween pass cost: 1,000 simultaneous tweens, time per world frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {

using namespace eng;

// Frame of 1,000 objects without tweens: the baseline to subtract.
void BM_Frame1000ObjectsNoTweens(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i) w.CreateObject("o" + std::to_string(i));
    // An untimed first frame keeps the start-up work of the new objects out of the measurement.
    w.Frame();
    for (auto _ : state) w.Frame();
}
BENCHMARK(BM_Frame1000ObjectsNoTweens)->Unit(benchmark::kMicrosecond);

// 1,000 endless back-and-forth moves.
void BM_Frame1000MoveTweens(benchmark::State& state) {
    World w;
    // Durations run from 1.0 to 1.6 in seven steps (object 8 gets 1.1), so the moves drift apart
    // instead of all turning in the same frame. Endless loops keep them alive however many
    // iterations the benchmark picks.
    for (int i = 0; i < 1000; ++i)
        Tweens::Move(w.CreateObject("o" + std::to_string(i))->transform(), {float(i), 5, 0}, 1.0f + i % 7 * 0.1f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    w.Frame();
    for (auto _ : state) w.Frame();
    // Read after the loop, so the counter shows how many tweens were still running at the end.
    state.counters["tweens"] = Tweens::ActiveCount();
}
BENCHMARK(BM_Frame1000MoveTweens)->Unit(benchmark::kMicrosecond);

// 1,000 tweens of every transform kind, children of rotated parents so world reads are not free.
void BM_Frame1000MixedTweens(benchmark::State& state) {
    World w;
    Transform* parent = w.CreateObject("parent")->transform();
    // The 30 degree turn makes a child's world and local axes differ.
    parent->SetLocalEulerAngles({0, 0, 30});
    for (int i = 0; i < 1000; ++i) {
        Transform* t = w.CreateObject("o" + std::to_string(i), parent)->transform();
        // 1,000 is 6 times 166 plus 4, so cases 0 to 3 get 167 tweens each and cases 4 and 5 get
        // 166. Every case loops without end, which keeps the mix constant during the measurement.
        switch (i % 6) {
            case 0: Tweens::Move(t, {3, 1, 0}, 0.8f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tweens::Jump(t, {2, 0, 0}, 1, 2, 0.9f).SetLoops(-1, LoopType::Restart); break;
            case 2: Tweens::Rotate(t, {0, 0, -360}, 1.0f, RotateMode::WorldAxisAdd).SetLoops(-1).SetEase(Ease::Linear); break;
            case 3: Tweens::RotateLocal(t, {0, 0, 720}, 1.3f, RotateMode::FastBeyond360).SetLoops(-1); break;
            case 4: Tweens::Scale(t, 2.0f, 0.6f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
            case 5: Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1.5f).SetLoops(-1); break;
        }
    }
    w.Frame();
    for (auto _ : state) w.Frame();
    state.counters["tweens"] = Tweens::ActiveCount();
}
BENCHMARK(BM_Frame1000MixedTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
