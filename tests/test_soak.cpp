// A short soak: the seeded random player on a few levels; the game must neither crash nor log an error,
// and its store must read back. tools/soak.sh runs every level for as long as asked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestSupport.h"

TEST(Soak, ARandomPlayerOnSomeLevelsLeavesNoFault) {
    struct Run {
        int level;
        int seed;
    } runs[] = {{1, 11}, {6, 12}, {17, 13}, {24, 14}};
    for (auto& r : runs) {
        testsupport::TempDir d;
        auto res = testsupport::RunTarvo({"--headless", "--data-dir", d.path(), "--level", std::to_string(r.level), "--monkey",
                                          std::to_string(r.seed), "--seconds", "90", "--report", "-"});
        ASSERT_EQ(res.exitCode, 0) << "level " << r.level << ": " << res.err;
        auto report = nlohmann::json::parse(res.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << res.out;
        EXPECT_EQ(report["errors"], 0) << "level " << r.level;
        EXPECT_GE(report["frames"].get<int>(), 2700);
        auto dump = testsupport::RunTarvo({"--data-dir", d.path(), "--dump-prefs"});
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_FALSE(nlohmann::json::parse(dump.out, nullptr, false).is_discarded()) << "level " << r.level;
    }
}
