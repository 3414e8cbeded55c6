// The tween pass makes no heap allocation once its records are pooled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITween.h"

namespace {
// Shared by operator new and the test: allocations count only while the flag is set, so building
// the scene is left out.
bool g_counting = false;
long g_allocs = 0;
}  // namespace

#ifndef __SANITIZE_ADDRESS__  // the sanitizer brings its own allocator
// Weak, so that another replacement in the test binary wins without a clash. Delete matches new.
__attribute__((weak)) void* operator new(std::size_t n) {
    if (g_counting) ++g_allocs;
    // A request for zero bytes must still return a usable non-null pointer, which malloc(0) does
    // not promise.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using namespace eng;

// Spreads 200 objects over five kinds of endless animation, 40 of each, so looping is measured
// along with plain motion.
TEST(TweenAlloc, SteadyStateFramesDoNotAllocate) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
    World w;
    int steps = 0;
    float value = 0;
    for (int i = 0; i < 200; ++i) {
        Transform* tf = w.CreateObject("o")->transform();
        switch (i % 5) {
            case 0: Tweens::Move(tf, {1, 0, 0}, 0.3f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }); break;
            case 1: Tweens::Rotate(tf, {0, 0, -360}, 0.5f, RotateMode::WorldAxisAdd).SetLoops(-1).SetEase(Ease::Linear); break;
            case 2: Tweens::Path(tf, {{1, 0, 0}, {1, 1, 0}, {0, 2, 0}}, 0.7f).SetLoops(-1, LoopType::Incremental); break;
            case 3: Tweens::To(tf->gameObject(), [&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.4f).SetLoops(-1, LoopType::Yoyo); break;
            case 4: {
                auto* t = tf->gameObject()->AddComponent<TweenPosition>();
                t->to = {0, 3, 0};
                t->duration = 0.25f;
                t->style = UITweenStyle::PingPong;
                break;
            }
        }
    }
    // Warm-up frames take the first-run allocations before counting begins.
    for (int i = 0; i < 5; ++i) w.Frame();
    g_allocs = 0;
    g_counting = true;
    for (int i = 0; i < 100; ++i) w.Frame();
    g_counting = false;
    EXPECT_EQ(g_allocs, 0);
    // Proves the loops really turned over: 40 moves of 9 frames each finish about 11 cycles in 105
    // frames, roughly 440 steps.
    EXPECT_GT(steps, 100);
    // Four kinds of 40 make 160; the TweenPosition components are not counted among these tweens.
    EXPECT_EQ(Tweens::ActiveCount(), 160);
}

}  // namespace
