#pragma once
// Easing curves and loop modes of the tween library. The numbers are the ones level assets store.

namespace eng {

enum class Ease : int {
    Unset = 0,  // behaves as the default ease, OutQuad
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// How a looping tween starts its next cycle.
enum class LoopType : int {
    Restart = 0,      // back to the start value
    Yoyo = 1,         // back and forth
    Incremental = 2,  // each cycle continues from where the previous one ended
};

// Optional curve parameters; 0 picks the standard value.
struct EaseParams {
    float overshoot = 0;  // Back: overshoot (1.70158); Elastic: amplitude (1); Flash: number of flashes (3)
    float period = 0;     // Elastic: period (0.3, or 0.45 for InOutElastic)
};

// Eased progress for t in [0, 1]: 0 at t <= 0 and exactly 1 at t >= 1 for every curve.
// Back and Elastic leave [0, 1] in between, as they should.
float EaseValue(Ease e, float t, EaseParams p = {});

}  // namespace eng
