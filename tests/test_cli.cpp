// The command line of tarvo, run as a user would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestSupport.h"

using testsupport::RunTarvo;

TEST(CommandLine, HeadlessRunReportsAndKeepsTheUserId) {
    testsupport::TempDir d;
    auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--seconds", "2", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["frames"], 60);
    EXPECT_DOUBLE_EQ(report["time"].get<double>(), 2.0);
    EXPECT_EQ(report["result"], "none");
    EXPECT_EQ(report["errors"], 0);
    for (const char* key : {"state", "level", "panels"}) EXPECT_TRUE(report.contains(key)) << key;

    auto dump = RunTarvo({"--data-dir", d.path(), "--dump-prefs"});
    ASSERT_EQ(dump.exitCode, 0);
    std::string id = nlohmann::json::parse(dump.out)["userTimeId"];
    EXPECT_GE(id.size(), 14u);
    EXPECT_LE(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    ASSERT_EQ(RunTarvo({"--headless", "--data-dir", d.path(), "--frames", "3"}).exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(RunTarvo({"--data-dir", d.path(), "--dump-prefs"}).out)["userTimeId"], id);
}

TEST(CommandLine, OfflineBoxButtonEndsTheProgramWithZero) {
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("quit.replay"), "# press the box's button\n0.5 click UIRootCanvas/MessageBoxUI/Root/Buttons/OkBtn\n");
    auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--offline", "--language", "ChineseSimplified", "--replay",
                       d.File("quit.replay"), "--seconds", "30", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_LT(report["time"].get<double>(), 1.0);  // ended by the button, not by --seconds
}

TEST(CommandLine, BadCommandLinesAndReplaysExitWithTwo) {
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("bad.replay"), "0.5 key down Right\n1.0 jump high\n2 key down NoSuchKey\n");
    testsupport::WriteFile(d.File("good.replay"), "0.5 key down Right\n");
    auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--replay", d.File("bad.replay")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.replay:2: unknown action \"jump\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("bad.replay:3: unknown key \"NoSuchKey\""), std::string::npos) << r.err;
    for (auto args : std::vector<std::vector<std::string>>{{"--frobnicate"}, {"--frames"}, {"--frames", "-3"},
                                                           {"--channel", "Steam"}, {"--screen", "big"}, {"--language", "Klingon"},
                                                           {"--jitter", "3"}, {"--jitter", "-1", "--replay", d.File("good.replay")}})
        EXPECT_EQ(RunTarvo(args).exitCode, 2) << args[0];
    auto help = RunTarvo({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--validate-assets"), std::string::npos);
}

TEST(CommandLine, ValidateAssetsFindsATypoAndPassesTheRealAssets) {
    auto ok = RunTarvo({"--validate-assets", "--assets", TARVO_SOURCE_ASSETS});
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("Scenes/Main.json"), R"({"kind":"scene","objects":[{"name":"Main","components":[{"type":"Mian"}]}]})");
    testsupport::WriteFile(d.File("WLevel/Level_X.json"),
                           R"({"kind":"level","root":{"name":"Level_X","components":[{"type":"Main","isDbug":true}]}})");
    auto bad = RunTarvo({"--validate-assets", "--assets", d.path()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("Scenes/Main.json: object 'Main': component Mian: unknown component type \"Mian\""), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("WLevel/Level_X.json: object 'Level_X': component Main: field 'isDbug'"), std::string::npos) << bad.out;
    auto run = RunTarvo({"--headless", "--assets", d.path(), "--data-dir", d.File("data"), "--frames", "2"});
    EXPECT_EQ(run.exitCode, 1);  // a bad scene is refused, never a crash
}

TEST(CommandLine, GarbageStoreIsSetAsideAndTheGameStarts) {
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("prefs.db"), "this is not a database at all, just words");
    auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--frames", "5", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(d.File("prefs.db.corrupt-1")));
    EXPECT_EQ(nlohmann::json::parse(r.out)["errors"], 1);  // reported once
}
