// Engine core benchmarks: frame loop, asset load, store writes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/store/Prefs.h"

namespace {
// A small load for the frame loop with work in both Update and LateUpdate. It turns 90 degrees a
// second, so a frame of 1/60 s adds 1.5 degrees.
class Spinner : public eng::Component {
public:
    float angle = 0;
    void Update() override { angle += eng::Time::deltaTime() * 90.0f; }
    void LateUpdate() override { transform()->SetLocalEulerAngles({0, 0, angle}); }
};
// LevelText writes this type name and field name into its JSON, so they have to change together.
TARVO_REGISTER(RegisterBenchSpinner) { eng::TypeBuilder<Spinner>("BenchSpinner").Field("angle", &Spinner::angle); }

void BM_FrameLoop1000Components(benchmark::State& state) {
    eng::World w;
    for (int i = 0; i < 1000; ++i) w.CreateObject("o" + std::to_string(i))->AddComponent<Spinner>();
    // One frame before timing, so that the first-frame work of the new components is not measured.
    w.Frame();
    for (auto _ : state) w.Frame();
    state.SetLabel("ns per frame");
}
BENCHMARK(BM_FrameLoop1000Components);

// Builds a level of `objects` children with one spinner each. Child 1 becomes
// {"name":"o1","pos":[1,1],"components":[{"type":"BenchSpinner","angle":1}]}.
std::string LevelText(int objects) {
    std::string s = R"({"kind":"level","root":{"name":"Bench","children":[)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s += R"({"name":"o)" + std::to_string(i) + R"(","pos":[)" + std::to_string(i) + R"(,1],"components":[{"type":"BenchSpinner","angle":)" +
             std::to_string(i) + "}]}";
    }
    return s + "]}}";
}

void BM_AssetLoad300Objects(benchmark::State& state) {
    eng::World w;
    std::string text = LevelText(300);
    for (auto _ : state) {
        std::vector<std::string> errors;
        eng::GameObject* root = eng::AssetLoader::Build(text, "bench.json", errors);
        benchmark::DoNotOptimize(root);
        // Dropping the tree and running a frame are part of the measured time; they keep built
        // trees from piling up over the iterations.
        w.DestroyPrototype(root);
        w.Frame();
    }
}
BENCHMARK(BM_AssetLoad300Objects)->Unit(benchmark::kMillisecond);

void BM_StoreWrite(benchmark::State& state) {
    std::string dir = std::filesystem::temp_directory_path() / "tarvo-bench-store";
    std::filesystem::remove_all(dir);
    eng::Prefs::Open(dir + "/prefs.db");
    int i = 0;
    for (auto _ : state) {
        // The keys repeat after 217 writes: i = 217 writes LEVEL_STAR_0 again, now with 217.
        // Longer runs therefore mostly measure overwriting.
        eng::Prefs::SetInt("LEVEL_STAR_" + std::to_string(i % 217), i);
        ++i;
    }
    // Closed before the folder is deleted, so that the store no longer holds its file open.
    eng::Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);
}  // namespace

// A chain of prefabs, each placing ten copies of the next: 10^depth objects from a few small files.
// Loading and dropping it grows linearly with the number of objects.
void BM_PrefabChainLoad(benchmark::State& state) {
    const int depth = int(state.range(0));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvo-bench-chain";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Prefabs");
    // With depth 3, P0 places ten P1, each P1 ten P2, and P2 holds ten plain leaves: 1000 leaves
    // from three files.
    for (int d = 0; d < depth; ++d) {
        std::string kids;
        for (int i = 0; i < 10; ++i) {
            if (i) kids += ",";
            kids += d + 1 < depth ? R"({"prefab":"Prefabs/P)" + std::to_string(d + 1) + R"(","name":"c)" + std::to_string(i) + "\"}"
                                  : R"({"name":"leaf)" + std::to_string(i) + "\"}";
        }
        std::ofstream(dir / ("Prefabs/P" + std::to_string(d) + ".json"))
            << R"({"kind":"prefab","root":{"name":"P)" << d << R"(","children":[)" << kids << "]}}";
    }
    eng::World w;
    // The root is shared by the whole process, so it is put back for the benchmarks that follow.
    const std::string oldRoot = eng::Resources::root();
    eng::Resources::SetRoot(dir.string());
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::Resources::LoadAsset("Prefabs/P0"));
        // Without this, later iterations would find P0 in the cache and not load the chain again.
        eng::Resources::ClearCache();
        w.Frame();
    }
    eng::Resources::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
    // N for the linear fit is 10^depth, the number of leaves; the prefab roots between them are
    // not counted.
    int64_t objects = 1;
    for (int d = 0; d < depth; ++d) objects *= 10;
    state.SetComplexityN(objects);
}
// Depths 3, 4 and 5 give 1000, 10000 and 100000 leaves.
BENCHMARK(BM_PrefabChainLoad)->DenseRange(3, 5)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
