// Easing curves: endpoints, symmetries of the standard equations, known values, asset names.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"

using namespace eng;

namespace {

// Checks EaseValue by sampling the curves as plain functions of time, then checks the reflected
// enums that assets use to name them. The sweeps cast integers to Ease, so kLastEase has to stay
// the highest enumerator and the numbering must have no gaps. Exact comparisons cover end points
// and aliases, while formula results get a tolerance of 1e-5. The last test pins the numbers
// behind the names, so reordering the enum breaks it even when the curves still work.
constexpr int kLastEase = int(Ease::InOutFlash);

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= kLastEase; ++i) {
        SCOPED_TRACE(i);
        // The comparison is exact, so a curve built on sines or powers cannot leave a rounding
        // residue at its end points.
        EXPECT_EQ(EaseValue(Ease(i), 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(Ease(i), 1.0f), 1.0f);
        // Times outside 0 to 1 are clamped, so a tween that steps past its end still gets the
        // exact end value.
        EXPECT_EQ(EaseValue(Ease(i), -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(Ease(i), 2.0f), 1.0f);
    }
}

TEST(Ease, UnsetIsTheDefaultOutQuad) {
    for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(EaseValue(Ease::Unset, t), EaseValue(Ease::OutQuad, t));
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Known values of the standard equations, worked out by hand.
TEST(Ease, KnownMidValues) {
    struct Case {
        Ease e;
        float t, want;
    };
    // The InOut rows can be worked from the In curve at double time: InOutCubic at 0.25 is
    // InCubic(0.5) / 2 = 0.125 / 2 = 0.0625. InBounce at 0.5 is 1 - 0.765625 = 0.234375. OutBounce
    // at 0.2 lies before 1/2.75, on the first parabola.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.75f, 1 - 0.5f * 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},        // 2^(10*0.5 - 10)
        {Ease::OutExpo, 0.5f, 1 - 0.03125f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},     // t^2 ((s+1) t - s), s = 1.70158
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},   // 2^-5 sin(150 deg) + 1 with period 0.3
        {Ease::OutBounce, 0.5f, 0.765625f},    // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.e));
        EXPECT_NEAR(EaseValue(c.e, c.t), c.want, 1e-5f);
    }
}

// Families where In(t) = 1 - Out(1 - t) and, where noted, InOut is In squeezed into the first half.
TEST(Ease, InOutFamiliesAreMirrors) {
    struct Family {
        Ease in, out, inOut;
        bool halves;
    };
    // Back has halves set to false, so its InOut curve is checked for its centre and mirror
    // symmetry but not against a half-size In curve.
    const Family fams[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},     {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},  {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},  {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},     {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
    };
    for (const Family& f : fams) {
        SCOPED_TRACE(int(f.in));
        EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-5f);
        // Samples run 0.05, 0.15 and so on to 0.95, which keeps them clear of the join at 0.5.
        for (float t = 0.05f; t < 1; t += 0.1f) {
            EXPECT_NEAR(EaseValue(f.in, t), 1 - EaseValue(f.out, 1 - t), 1e-5f) << t;
            EXPECT_NEAR(EaseValue(f.inOut, t), 1 - EaseValue(f.inOut, 1 - t), 1e-5f) << t;
            if (f.halves && t < 0.5f) EXPECT_NEAR(EaseValue(f.inOut, t), EaseValue(f.in, 2 * t) / 2, 1e-5f) << t;
        }
    }
}

TEST(Ease, OvershootingCurvesLeaveTheRangeAndParametersChangeThem) {
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
    // At the midpoint OutBack gives 1 + (s - 1) / 8, so an overshoot of 3 yields 1.25 and 5 yields
    // 1.5.
    EXPECT_LT(EaseValue(Ease::OutBack, 0.5f, {3.0f}), EaseValue(Ease::OutBack, 0.5f, {5.0f}));
    EXPECT_NE(EaseValue(Ease::OutElastic, 0.3f, {1.0f, 0.6f}), EaseValue(Ease::OutElastic, 0.3f));
}

TEST(Ease, FlashCurvesBlinkDownToZero) {
    // Three flashes by default: zeros at t = k / 3.5 between the peaks; peaks on the envelope.
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        SCOPED_TRACE(int(e));
        for (int k = 1; k <= 3; ++k) EXPECT_NEAR(EaseValue(e, k / 3.5f), 0.0f, 1e-5f);
        // The time 1.5 / 3.5 is midway between the first two zeros. The bound is loose because the
        // four curves have different envelopes.
        EXPECT_GT(EaseValue(e, 1.5f / 3.5f), 0.1f);
    }
    EXPECT_NEAR(EaseValue(Ease::Flash, 1.5f / 3.5f), 1.5f / 3.5f, 1e-5f);
    // Five flashes move the zeros to k / 5.5.
    EXPECT_NEAR(EaseValue(Ease::Flash, 1 / 5.5f, {5.0f}), 0.0f, 1e-5f);
}

TEST(Ease, AssetsNameEasesAndLoopTypesByTheirNumbers) {
    const EnumInfo* ease = TypeRegistry::Get().FindEnum("Ease");
    ASSERT_NE(ease, nullptr);
    EXPECT_EQ(ease->members.size(), size_t(kLastEase + 1));
    struct Case {
        const char* name;
        int value;
    };
    for (const Case& c : {Case{"Unset", 0}, Case{"Linear", 1}, Case{"InOutQuad", 7}, Case{"OutElastic", 24}, Case{"InOutBack", 28},
                          Case{"OutBounce", 30}, Case{"Flash", 32}, Case{"InOutFlash", 35}}) {
        // Starting at -1 keeps a failed lookup from passing as Unset, whose value is 0.
        int v = -1;
        EXPECT_TRUE(ease->ValueOf(c.name, v)) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    const EnumInfo* loop = TypeRegistry::Get().FindEnum("LoopType");
    ASSERT_NE(loop, nullptr);
    int v = -1;
    EXPECT_TRUE(loop->ValueOf("Yoyo", v));
    EXPECT_EQ(v, int(LoopType::Yoyo));
    EXPECT_TRUE(loop->ValueOf("Incremental", v));
    EXPECT_EQ(v, 2);
}

}  // namespace
