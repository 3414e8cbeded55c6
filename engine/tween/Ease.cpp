/*
 * Turns a tween's normalised time into eased progress. EaseValue settles both ends of the range
 * first, then picks one formula by enum value, so the helpers above it only see times strictly
 * between 0 and 1. Those helpers cover the curve families that share maths: powers, bounces,
 * elastic parameters and the blinking wave. They are pure functions and keep no state between
 * calls. The last block registers the enum names with their numbers for reflection.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/reflect/Register.h"

namespace eng {
namespace {

constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;
// Used by the Back curves when the caller gives no positive overshoot; with it InBack dips to
// about -0.1 before rising.
constexpr float kBackOvershoot = 1.70158f;

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
// Polynomial family of degree n.
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
// Both halves meet at 0.5, which is what the factor 2^(n-1) is for. With n = 2, t = 0.25 gives 2 *
// 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 = 0.875.
float InOutPow(float t, int n) {
    if (t < 0.5f) return Pow(2, n - 1) * Pow(t, n);
    return 1 - Pow(-2 * t + 2, n) * 0.5f;
}

// Four parabolas of equal steepness, each shifted so that neighbours meet at 1. The second is
// lowest at t = 1.5 / 2.75, where it gives 0.75. The tests must stay in ascending order, since
// each relies on the earlier ones having failed.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Amplitude a (below 1 counts as 1) and period p of the elastic curves; s is the phase shift.
void ElasticShape(EaseParams p, float defPeriod, float& a, float& per, float& s) {
    per = p.period > 0 ? p.period : defPeriod;
    a = p.overshoot;
    if (a < 1) {
        a = 1;
        s = per / 4;
    } else {
        // Chosen so that a * sin(s * 2pi / per) is 1, which lets the curves start at 0 and end at
        // 1. The branch above keeps 1 / a within asin's domain; at a = 1 this equals per / 4.
        s = per / kTwoPi * std::asin(1 / a);
    }
}

// Triangle wave from 0 at t = 0 to a peak of 1 at t = 1, dipping to 0 `flashes` times in between.
float FlashWave(float t, EaseParams p) {
    int flashes = p.overshoot >= 1 ? int(std::lround(p.overshoot)) : 3;
    // The extra half cycle ends the wave on a peak: with 3 flashes c runs to 3.5, touching 0 at c
    // = 1, 2 and 3.
    float c = t * (float(flashes) + 0.5f);
    float f = c - std::floor(c);
    return 1 - std::fabs(1 - 2 * f);
}

}  // namespace

float EaseValue(Ease e, float t, EaseParams p) {
    if (!(t > 0)) return 0;  // also NaN
    // Exact ends matter because some formulas miss them: OutExpo at 1 would give 1 - 2^-10, about
    // 0.999. Between the ends, Back and Elastic results may leave the range 0 to 1.
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) * 0.5f;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::Unset:
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) * 0.5f : (2 - std::exp2(-20 * t + 10)) * 0.5f;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) * 0.5f
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) * 0.5f;
        case Ease::InElastic: {
            float a, per, s;
            ElasticShape(p, 0.3f, a, per, s);
            float u = t - 1;
            return -(a * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / per));
        }
        case Ease::OutElastic: {
            float a, per, s;
            ElasticShape(p, 0.3f, a, per, s);
            return a * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / per) + 1;
        }
        // u runs from -1 to 1, and both halves give 0.5 at u = 0.
        case Ease::InOutElastic: {
            float a, per, s;
            ElasticShape(p, 0.45f, a, per, s);
            float u = 2 * t - 1;
            if (u < 0) return -0.5f * a * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / per);
            return 0.5f * a * std::exp2(-10 * u) * std::sin((u - s) * kTwoPi / per) + 1;
        }
        case Ease::InBack: {
            float s = p.overshoot > 0 ? p.overshoot : kBackOvershoot;
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            float s = p.overshoot > 0 ? p.overshoot : kBackOvershoot;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the larger s keeps the default dip near 0.1.
            float s = (p.overshoot > 0 ? p.overshoot : kBackOvershoot) * 1.525f;
            float u = 2 * t;
            if (u < 1) return 0.5f * u * u * ((s + 1) * u - s);
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : (1 + OutBounce(2 * t - 1)) * 0.5f;
        // Flashes: the value blinks between 0 and an envelope that follows the matching quad curve.
        case Ease::Flash: return t * FlashWave(t, p);
        case Ease::InFlash: return InPow(t, 2) * FlashWave(t, p);
        case Ease::OutFlash: return OutPow(t, 2) * FlashWave(t, p);
        case Ease::InOutFlash: return InOutPow(t, 2) * FlashWave(t, p);
    }
    return OutPow(t, 2);  // unknown numbers from assets: the default ease
}

// The numbers are written by hand and not taken from the enumerators, so a change to either enum
// must be repeated here.
TARVO_REGISTER(RegisterEaseEnums) {
    RegisterEnum<Ease>("Ease", {{"Unset", 0},        {"Linear", 1},        {"InSine", 2},       {"OutSine", 3},
                                {"InOutSine", 4},    {"InQuad", 5},        {"OutQuad", 6},      {"InOutQuad", 7},
                                {"InCubic", 8},      {"OutCubic", 9},      {"InOutCubic", 10},  {"InQuart", 11},
                                {"OutQuart", 12},    {"InOutQuart", 13},   {"InQuint", 14},     {"OutQuint", 15},
                                {"InOutQuint", 16},  {"InExpo", 17},       {"OutExpo", 18},     {"InOutExpo", 19},
                                {"InCirc", 20},      {"OutCirc", 21},      {"InOutCirc", 22},   {"InElastic", 23},
                                {"OutElastic", 24},  {"InOutElastic", 25}, {"InBack", 26},      {"OutBack", 27},
                                {"InOutBack", 28},   {"InBounce", 29},     {"OutBounce", 30},   {"InOutBounce", 31},
                                {"Flash", 32},       {"InFlash", 33},      {"OutFlash", 34},    {"InOutFlash", 35}});
    RegisterEnum<LoopType>("LoopType", {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
}

}  // namespace eng
