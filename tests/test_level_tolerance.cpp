// A level must not ask for frame-exact timing: its win replay, played as a player would play it with
// every press off by up to 0.1 s (tarvo --jitter), still wins in most tries. Slow (eight runs a
// level), so the suite's name stands apart for the quick stages to leave out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "test_level_list.h"

namespace {
using testsupport::LevelCase;

constexpr int kTries = 8;
constexpr int kWinsNeeded = 6;

class LevelTolerance : public ::testing::TestWithParam<LevelCase> {};
}  // namespace

TEST_P(LevelTolerance, TheWinReplayStillWinsWithAPlayersTimingErrors) {
    const LevelCase& c = GetParam();
    const std::string replay = std::string(TARVO_SOURCE_ASSETS) + "/WLevel/" + c.asset + ".win.replay";
    testsupport::TempDir d;
    int wins = 0;
    std::string lost;
    for (int seed = 1; seed <= kTries; ++seed) {
        auto r = testsupport::RunTarvo({"--headless", "--data-dir", d.File(std::to_string(seed)), "--level", std::to_string(c.id),
                                        "--replay", replay, "--jitter", std::to_string(seed), "--seed", "1", "--report", "-"});
        ASSERT_EQ(r.exitCode, 0) << c.asset << ": " << r.err;
        auto report = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(report.is_object()) << r.out;
        if (report["result"] == "won") ++wins;
        else lost += " " + std::to_string(seed);
    }
    RecordProperty("wins", wins);
    std::cout << c.asset << " wins " << wins << " of " << kTries << " tries" << (lost.empty() ? "" : "; lost with --jitter" + lost) << "\n";
    EXPECT_GE(wins, kWinsNeeded) << c.asset << " wins " << wins << " of " << kTries << " tries; lost with --jitter" << lost;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTolerance, ::testing::ValuesIn(testsupport::LevelsWithAssets()),
                         [](const ::testing::TestParamInfo<LevelCase>& i) { return i.param.asset; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelTolerance);
