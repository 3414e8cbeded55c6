// Physics benchmarks: one step of a 200-body scene with 50 resting contacts, and the unit's ground ray.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace {
using namespace eng;

// 50 boxes resting on a floor (one contact each) and 150 bodies floating apart.
void BuildScene(World& w) {
    GameObject* floor = w.CreateObject("Floor");
    floor->transform()->SetPosition(Vec2{50, -0.5f});
    // A centre at y -0.5 and a height of 1 put the floor's top at y 0. Its width of 120 around x
    // 50 covers -10 to 110, enough for the resting row at x 0 to 98.
    floor->AddComponent<BoxCollider2D>()->SetSize({120, 1});
    for (int i = 0; i < 200; ++i) {
        GameObject* go = w.CreateObject("B" + std::to_string(i));
        bool resting = i < 50;
        // Each group has its own x spacing of 2. Floating body 50 starts at (0, 16) and body 199
        // at (298, 13), well above the resting row.
        go->transform()->SetPosition(resting ? Vec2{2.0f * i, 0.5f} : Vec2{2.0f * (i - 50), 10.0f + 3 * (i % 3)});
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        // Without gravity the floating bodies stay up; if they fell, they would add contacts to
        // the 50 being measured.
        if (!resting) rb->SetGravityScale(0);
        if (i % 2) go->AddComponent<CircleCollider2D>();
        else go->AddComponent<BoxCollider2D>();
    }
    for (int f = 0; f < 60; ++f) w.Frame();  // settle
}

void BM_PhysicsStep200Bodies50Contacts(benchmark::State& state) {
    Physics2D::ResetSettings();
    World w;
    BuildScene(w);
    phys::PhysicsWorld2D* p = phys::PhysicsWorld2D::Get();
    // The step is called directly, so the rest of the world frame stays out of the timing.
    for (auto _ : state) p->OnFixedStep(0.02);
    state.counters["bodies"] = double(p->bodyCount());
    state.counters["touching"] = double(p->touchingPairCount());
}
BENCHMARK(BM_PhysicsStep200Bodies50Contacts)->Unit(benchmark::kMicrosecond);

void BM_FrameWith200Bodies(benchmark::State& state) {
    Physics2D::ResetSettings();
    World w;
    BuildScene(w);
    for (auto _ : state) w.Frame();
}
BENCHMARK(BM_FrameWith200Bodies)->Unit(benchmark::kMicrosecond);

// Box2D's own step on the same scene, for reference (no syncing, no events).
void BM_Box2DStepOnly(benchmark::State& state) {
    Physics2D::ResetSettings();
    World w;
    BuildScene(w);
    b2World* b2 = phys::PhysicsWorld2D::Get()->b2();
    // 0.02 s per step, with 8 velocity and 3 position iterations.
    for (auto _ : state) b2->Step(0.02f, 8, 3);
}
BENCHMARK(BM_Box2DStepOnly)->Unit(benchmark::kMicrosecond);

void BM_GroundRay(benchmark::State& state) {
    Physics2D::ResetSettings();
    World w;
    BuildScene(w);
    RaycastHit2D hits[2];
    // The ray starts above body 10, centred at (20, 0.5), and runs 1.1 down to y -0.05, just past
    // the floor's top, so both colliders lie on its path.
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::RaycastNonAlloc({20, 1.05f}, {0, -1}, hits, 2, 1.1f));
}
BENCHMARK(BM_GroundRay)->Unit(benchmark::kMicrosecond);

}  // namespace
