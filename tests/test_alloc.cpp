// The frame loop's steady state makes no heap allocation.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Services.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/store/Prefs.h"
#include "game/GameCtrl.h"
#include "test_level_list.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITween.h"

namespace {
// operator new adds to g_allocs only while g_counting is set, so a test zeroes the count, sets the
// flag, runs its frames and clears the flag again. Both are atomic because operator new can be
// called from any thread.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocs{0};

// Changes its transform on every Update, so the measured frames have moved objects to process, not
// an idle scene.
class Mover : public eng::Component {
public:
    void Update() override { transform()->SetLocalPosition(transform()->localPosition() + eng::Vec3{0.01f, 0, 0}); }
    void FixedUpdate() override { t += 0.02f; }
    float t = 0;
};
}  // namespace

// Replaces the global allocator for the whole program, so allocations inside the engine and the
// standard library's default allocator are counted too. A direct malloc call is not. A size of 0
// becomes 1 because malloc(0) may return null, which would be mistaken for running out of memory.
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
// The array forms go through the single-object forms, so each array counts once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Every form of new above takes its memory from malloc, so every form of delete must hand it to
// free. Releases are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(FrameLoop, SteadyStateMakesNoHeapAllocation) {
    eng::World w;
    // Every tenth object also gets a moving child, 20 in all, so 220 Movers run and parent-child
    // transforms are covered.
    for (int i = 0; i < 200; ++i) {
        eng::GameObject* go = w.CreateObject("o");
        go->AddComponent<Mover>();
        if (i % 10 == 0) w.CreateObject("child", go->transform())->AddComponent<Mover>();
    }
    // Warm-up frames: first-time work and buffer growth happen here, before counting starts.
    for (int i = 0; i < 10; ++i) w.Frame();
    g_allocs = 0;
    g_counting = true;
    for (int i = 0; i < 100; ++i) w.Frame();
    // Counting stops before the checks, so nothing they allocate can reach the total.
    g_counting = false;
    EXPECT_EQ(g_allocs.load(), 0);
}

// Pooled tweens of every kind, with loop callbacks and UI tween components, allocate nothing per frame.
TEST(FrameLoop, SteadyStateTweensMakeNoHeapAllocation) {
    using namespace eng;
    World w;
    int steps = 0;
    float value = 0;
    // i % 5 spreads the 200 objects evenly, 40 to each kind. The endless loops (-1) keep the
    // tweens of cases 0 to 3 running through the measured frames.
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
    for (int i = 0; i < 5; ++i) w.Frame();
    g_allocs = 0;
    g_counting = true;
    for (int i = 0; i < 100; ++i) w.Frame();
    g_counting = false;
    EXPECT_EQ(g_allocs.load(), 0);
    // Guards against an empty pass: 40 tweens share this counter, so passing 100 takes more than
    // two finished loops from each on average.
    EXPECT_GT(steps, 100);
    // Cases 0 to 3 give 4 * 40 = 160 tweens, all still alive; the 40 TweenPosition components are
    // not part of this count.
    EXPECT_EQ(Tweens::ActiveCount(), 160);
}

// A level in play from the game's own scene: the fixed steps with contacts, the UI walk with the play
// panel's buttons and, windowed, the renderer on a software device. Headless and windowed alike.
namespace {
// Owns the world and, after Windowed(), the drawing objects. The constructor sets up services,
// asset root and preferences before the world and scene that come after them.
struct LevelInPlay {
    explicit LevelInPlay(const char* level) {
        eng::Log::SetEnabled(false);
        eng::Services::Get().Reset(true);
        eng::Resources::SetRoot(TARVO_SOURCE_ASSETS);
        eng::Prefs::Open("");
        world = std::make_unique<eng::World>();
        eng::SceneLoader::LoadScene("Main");
        world->Frame();
        world->Frame();
        GameCtrl* gc = GameCtrl::Instance();
        for (const testsupport::LevelCase& c : testsupport::LevelsWithAssets())
            if (c.asset == level) id = c.id;
        gc->ClearLevelFlag();
        gc->LoadLevel(id, [gc] { gc->ShowPlayPanel(); });
    }
    // The order matters: dev was built on the renderer and surface, and the renderer draws into
    // the surface, so each goes before what it uses. Headless runs leave all three null.
    ~LevelInPlay() {
        dev.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        world.reset();
        eng::Prefs::Close();
        eng::Log::SetEnabled(true);
    }
    // Draws into a memory surface, so no real window is needed. Until this is called dev is null
    // and Frame() skips drawing.
    void Windowed() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        dev = std::make_unique<eng::RenderDevice>(renderer, surface);
    }
    void Frame() {
        world->Frame();
        if (dev) eng::Renderer::DrawFrame(*dev);
    }
    // Stays -1 when no listed level has the requested asset name, which the test checks before
    // measuring.
    int id = -1;
    std::unique_ptr<eng::World> world;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::RenderDevice> dev;
};

long AllocationsOverSteadyFrames(LevelInPlay& play) {
    for (int i = 0; i < 120; ++i) play.Frame();  // 4 s: the opening moves and first contacts are over
    g_allocs = 0;
    g_counting = true;
    for (int i = 0; i < 60; ++i) play.Frame();
    g_counting = false;
    return g_allocs.load();
}
}  // namespace

TEST(FrameLoop, LevelInPlayMakesNoHeapAllocation) {
    for (const char* level : {"Level_EasyGuide1", "Level_EasyTriggerButton1"}) {
        // Each of the four level and mode pairs gets a fresh LevelInPlay, destroyed at the end of
        // the pass, even when an ASSERT leaves the test early.
        for (bool windowed : {false, true}) {
            SCOPED_TRACE(std::string(level) + (windowed ? " windowed" : " headless"));
            LevelInPlay play(level);
            ASSERT_GE(play.id, 0);
            if (windowed) play.Windowed();
            ASSERT_NE(eng::phys::PhysicsWorld2D::Get(), nullptr);
            // Without bodies in the physics world, a count of zero would say nothing about the
            // fixed steps.
            EXPECT_GT(eng::phys::PhysicsWorld2D::Get()->bodyCount(), 0u);
            EXPECT_EQ(AllocationsOverSteadyFrames(play), 0);
        }
    }
}

// Fingers moving under a pan gesture every frame allocate nothing once the gesture has begun.
TEST(FrameLoop, MovingFingersUnderAPanGestureMakeNoHeapAllocation) {
    eng::Input::Reset();
    eng::PanGesture g(1, 32, 0);
    int updates = 0;
    g.stateUpdated = [&updates](eng::PanGesture&) { ++updates; };
    // Registers the address of a local, so it must be removed below before g goes out of scope.
    eng::Gestures::Add(&g);
    // One frame of input: all three fingers move, then the gestures update, then the input frame
    // ends. Finger 2 in frame 7 is at x = 207.
    auto move = [](int frame) {
        for (int f = 0; f < 3; ++f) eng::Input::Pointer({f, eng::PointerPhase::Move, {float(100 * f + frame), 50}});
        eng::Gestures::UpdateAll();
        eng::Input::EndFrame();
    };
    for (int f = 0; f < 3; ++f) eng::Input::Pointer({f, eng::PointerPhase::Down, {float(100 * f), 50}});
    for (int i = 0; i < 5; ++i) move(i);
    g_allocs = 0;
    g_counting = true;
    for (int i = 5; i < 105; ++i) move(i);
    g_counting = false;
    eng::Gestures::Remove(&g);
    eng::Input::Reset();
    // One update per frame, not per finger: 5 warm-up moves plus 100 counted ones. This also
    // proves the gesture was active throughout the measurement.
    EXPECT_EQ(updates, 105);
    EXPECT_EQ(g_allocs.load(), 0);
}
