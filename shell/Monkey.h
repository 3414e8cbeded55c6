#pragma once
// A seeded random player for soak runs: it holds and lets go of the on-screen controls, taps and drags
// the stage, and now and then clicks a visible button.
#include <cstdint>

#include "engine/platform/Services.h"

class Monkey {
public:
    explicit Monkey(uint64_t seed) : rng_(seed) {}
    // Called once before each frame.
    void Step();

private:
    eng::Random rng_;
    bool held_[3] = {false, false, false};
    bool touching_ = false;
};
