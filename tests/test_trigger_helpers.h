#pragma once
// Helpers shared by the scripting tests: listeners that record, a condition with a fixed answer,
// log capture, and level files built from JSON text.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/Events.h"
#include "scripting/TriggerBase.h"

namespace scripting_test {

// A distinct receiver tag for each listener added by a test.
inline const void* NextTag() {
    static uintptr_t n = 0;
    return reinterpret_cast<const void*>(++n);
}
// Adds a run-time listener to any event list.
template <class Ev, class F>
void Listen(Ev& ev, F fn) {
    static const char key = 0;
    ev.AddListener(Ev::Listener::From(NextTag(), &key, fn));
}

// A condition whose answer the test sets; counts how often it was asked.
class FixedCondition : public BaseCondition {
public:
    bool answer = true;
    int asked = 0;
    bool VerifyCondition() override {
        ++asked;
        return answer;
    }
};

// Captures log lines while alive (and keeps them off the console).
class LogCapture {
public:
    LogCapture() {
        was_ = eng::Log::enabled();
        eng::Log::SetEnabled(false);
        eng::Log::SetSink([this](eng::LogLevel lv, std::string_view m) {
            (lv == eng::LogLevel::Error ? errors : infos).push_back(std::string(m));
        });
    }
    ~LogCapture() {
        eng::Log::SetSink({});
        eng::Log::SetEnabled(was_);
    }
    int ErrorsContaining(const std::string& s) const {
        int n = 0;
        for (auto& e : errors) n += e.find(s) != std::string::npos;
        return n;
    }
    std::vector<std::string> errors, infos;

private:
    bool was_;
};

// Builds a level from JSON text and adopts it into the world; nullptr with the errors otherwise.
inline eng::GameObject* LoadLevelText(const std::string& text, std::vector<std::string>& errors,
                                      const std::string& file = "WLevel/Test.json") {
    eng::GameObject* root = eng::AssetLoader::Build(text, file, errors);
    if (root) eng::W().Adopt(root);
    return root;
}

// Runs frames until the game time reaches t (seconds).
inline void RunUntil(eng::World& w, double t) {
    while (w.time() + 1e-9 < t) w.Frame();
}

}  // namespace scripting_test
