// A replay played with a player's timing errors: every press moves by its own seeded amount, its
// length varies, and the script stays a valid one (in order, never before 0, downs before their ups).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/app/Replay.h"

using eng::Replay;
using eng::ReplayEvent;
using K = ReplayEvent::Kind;

namespace {
// Two keys held across each other, a jump control tapped twice (once shorter than the shortest press),
// a drag with moves, a click, an up whose down came before the script and a key never let go.
const char* kScript =
    "0.02 key down Right\n"
    "0.5 down jump\n"
    "0.53 up jump\n"
    "1.0 touch down 0 100 100\n"
    "1.1 touch move 0 120 100\n"
    "1.2 touch move 0 140 100\n"
    "1.2 key down Left\n"
    "1.3 touch up 0 140 100\n"
    "1.3 key up Right\n"
    "1.6 click UIRootCanvas/PausePanel/Root/ResumeBtn\n"
    "2.0 down jump\n"
    "2.4 up jump\n"
    "2.5 up right\n"
    "3.0 key up Left\n"
    "3.5 key down Space\n";

std::vector<ReplayEvent> Script() {
    std::vector<ReplayEvent> ev;
    std::vector<std::string> errors;
    EXPECT_TRUE(Replay::Parse(kScript, "r.replay", {"left", "right", "jump"}, ev, errors));
    return ev;
}
std::map<int, double> TimesByLine(const std::vector<ReplayEvent>& ev) {
    std::map<int, double> t;
    for (const ReplayEvent& e : ev) t[e.line] = e.time;
    return t;
}
}  // namespace

TEST(ReplayJitter, EveryEventStaysWithinTheSpreadAndTheScriptStaysValid) {
    const std::vector<ReplayEvent> original = Script();
    const std::map<int, double> before = TimesByLine(original);
    // Line pairs: a down and its up, with the press's length before.
    const std::vector<std::pair<int, int>> presses = {{1, 9}, {2, 3}, {4, 8}, {7, 14}, {11, 12}};
    for (uint64_t seed = 0; seed < 300; ++seed) {
        std::vector<ReplayEvent> ev = original;
        Replay::Jitter(ev, seed, 0.1);
        ASSERT_EQ(ev.size(), original.size());
        std::map<int, double> after = TimesByLine(ev);
        ASSERT_EQ(after.size(), before.size()) << "an event was lost or doubled, seed " << seed;
        for (size_t i = 0; i < ev.size(); ++i) {
            EXPECT_GE(ev[i].time, 0.0) << seed;
            if (i) {
                EXPECT_LE(ev[i - 1].time, ev[i].time) << "out of order at line " << ev[i].line << ", seed " << seed;
            }
        }
        for (auto [line, t] : before) EXPECT_LE(std::fabs(after[line] - t), 0.1 + 1e-9) << "line " << line << ", seed " << seed;
        for (auto [down, up] : presses) {
            const double shortest = std::min(before.at(up) - before.at(down), Replay::kShortestPress);
            EXPECT_GE(after[up] - after[down], shortest - 1e-9) << "press of line " << down << ", seed " << seed;
        }
        // The drag's moves keep their order between its down and up.
        EXPECT_LE(after[4], after[5]);
        EXPECT_LE(after[5], after[6]);
        EXPECT_LE(after[6], after[8]);
    }
}

TEST(ReplayJitter, PressesMoveAndStretchBySeedAndTheSameSeedRepeats) {
    const std::vector<ReplayEvent> original = Script();
    const std::map<int, double> before = TimesByLine(original);
    double earliest = 0, latest = 0, shortest = 1, longest = 0;
    std::vector<ReplayEvent> first;
    int differing = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        std::vector<ReplayEvent> a = original, b = original;
        Replay::Jitter(a, seed, 0.1);
        Replay::Jitter(b, seed, 0.1);
        std::map<int, double> ta = TimesByLine(a), tb = TimesByLine(b);
        EXPECT_EQ(ta, tb) << "seed " << seed << " is not repeatable";
        const double shift = ta[11] - before.at(11), length = ta[12] - ta[11];
        earliest = std::min(earliest, shift);
        latest = std::max(latest, shift);
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
        if (seed == 1) first = a;
        else if (TimesByLine(first) != ta) ++differing;
    }
    EXPECT_LT(earliest, -0.08);
    EXPECT_GT(latest, 0.08);
    // The 0.4 s jump press is let go up to 0.2 s sooner or later than its own down says.
    EXPECT_LT(shortest, 0.25);
    EXPECT_GT(longest, 0.55);
    EXPECT_EQ(differing, 199);
    // No spread, no change.
    std::vector<ReplayEvent> still = original;
    Replay::Jitter(still, 7, 0);
    EXPECT_EQ(TimesByLine(still), before);
}
