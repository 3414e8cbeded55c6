// The frame loop's steady state makes no heap allocation.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/World.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocs{0};

class Mover : public eng::Component {
public:
    void Update() override { transform()->SetLocalPosition(transform()->localPosition() + eng::Vec3{0.01f, 0, 0}); }
    void FixedUpdate() override { t += 0.02f; }
    float t = 0;
};
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(FrameLoop, SteadyStateMakesNoHeapAllocation) {
    eng::World w;
    for (int i = 0; i < 200; ++i) {
        eng::GameObject* go = w.CreateObject("o");
        go->AddComponent<Mover>();
        if (i % 10 == 0) w.CreateObject("child", go->transform())->AddComponent<Mover>();
    }
    for (int i = 0; i < 10; ++i) w.Frame();
    g_allocs = 0;
    g_counting = true;
    for (int i = 0; i < 100; ++i) w.Frame();
    g_counting = false;
    EXPECT_EQ(g_allocs.load(), 0);
}
