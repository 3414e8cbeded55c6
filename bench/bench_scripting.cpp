// Scripting cost per frame: levels of groups of triggers and event components, all live.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameCtrl.h"

namespace {

// Groups of ten objects per kind; each trigger is wired to the event components of its group so that
// the timed ones keep firing into them during the measurement.
std::string ScriptingLevel(int groups, bool withComponents = true) {
    std::string s = R"({"kind":"level","root":{"name":"BenchScripting","children":[)";
    auto obj = [&](const std::string& name, const std::string& comps, const std::string& extra = "") {
        if (s.back() != '[') s += ",";
        s += R"({"name":")" + name + R"(")" + extra + R"(,"components":[)" + (withComponents ? comps : "") + "]}";
    };
    for (int g = 0; g < groups; ++g) {
        const std::string n = std::to_string(g);
        obj("Target" + n, "", R"(,"pos":[)" + std::to_string(g) + ",3]");
        obj("Door" + n, "");
        obj("Rise" + n, "");
        obj("Cond" + n, R"({"type":"ConditionPosY","minY":-1,"maxY":1})");
        // Five event components (three here, the chaser and the follower).
        obj("Events" + n,
            R"({"type":"EventTwoEventCycle","m_voidOneEvent":[{"call":"Door)" + n + R"(.SetActive","arg":false}],
                "m_voidTwoEvent":[{"call":"Door)" + n + R"(.SetActive","arg":true}]},
               {"type":"EventTweenPosition","targetObject":"Rise)" + n + R"(","endPos":[0,2],"forwardTime":0.7,
                "backwardTime":0.7,"loop":true,"playOnStart":true},
               {"type":"EventQueue","eventInterval":0.2,"eventQueue":[[],[]]})");
        obj("Chaser" + n, R"({"type":"EventMoveToTarget","targetObject":"Target)" + n + R"(","moveSpeed":0.01})");
        obj("Shadow" + n, R"({"type":"EventFollowObject","targetTsf":"Target)" + n + R"("})");
        // Five triggers.
        obj("Triggers" + n,
            R"({"type":"TriggerInterval","interval":0.25,"triggerOnStart":true,"conditionList":["Cond)" + n + R"("],
                "m_voidEvent":["Events)" + n + R"(:EventTwoEventCycle.TriggerEvent","Triggers)" + n + R"(:TriggerCounter.AddCount1"]},
               {"type":"TriggerCounter","needCount":3,"m_voidEvent":["Events)" + n + R"(:EventQueue.TriggerEventQueue"]},
               {"type":"TriggerCollision"},
               {"type":"TriggerOnMousePress"},
               {"type":"TriggerCondition","delay":0.1,"conditionList":["Cond)" + n + R"("]})");
    }
    return s + "]}}";
}

void RunLevel(benchmark::State& state, int groups, bool withComponents) {
    eng::Log::SetEnabled(false);
    eng::World w;
    GameCtrl* gc = w.CreateObject("GameCtrl")->AddComponent<GameCtrl>();
    std::vector<std::string> errors;
    eng::GameObject* root = eng::AssetLoader::Build(ScriptingLevel(groups, withComponents), "bench_scripting.json", errors);
    if (!root) {
        state.SkipWithError(errors.empty() ? "level did not load" : errors.front().c_str());
        return;
    }
    w.Adopt(root);
    w.Frame();
    gc->gameState = EGameState::Game;
    for (int i = 0; i < 30; ++i) w.Frame();  // past start-up: every chain is running
    for (auto _ : state) w.Frame();
    // Cost per group of ten objects: flat across sizes when scripting scales linearly.
    state.counters["per_group"] = benchmark::Counter(double(state.iterations()) * groups,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    eng::Log::SetEnabled(true);
}

void BM_Scripting200Triggers200Events(benchmark::State& state) { RunLevel(state, 40, true); }
BENCHMARK(BM_Scripting200Triggers200Events)->Unit(benchmark::kMicrosecond);

// Five triggers and five event components per group, at 10, 160 and 640 groups.
void BM_ScriptingGroups(benchmark::State& state) { RunLevel(state, int(state.range(0)), true); }
BENCHMARK(BM_ScriptingGroups)->Arg(10)->Arg(160)->Arg(640)->Unit(benchmark::kMicrosecond);

// The same objects without their components: the frame loop's own share.
void BM_ScriptingBaselineSameObjects(benchmark::State& state) { RunLevel(state, 40, false); }
BENCHMARK(BM_ScriptingBaselineSameObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
