#pragma once
// A seeded random player for soak runs: it holds and lets go of the on-screen controls, taps and drags
// the stage, and now and then clicks a visible button.
#include <cstdint>

#include "engine/platform/Services.h"

namespace eng {
struct ReplayHandlers;
}

class Monkey {
public:
    explicit Monkey(uint64_t seed) : rng_(seed) {}
    // Called once before each frame; presses controls and buttons through `h` (as a replay would).
    void Step(const eng::ReplayHandlers& h);

private:
    eng::Random rng_;
    bool held_[3] = {false, false, false};
    bool touching_ = false;
};
