// The command line of tarvo, run as a user would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestSupport.h"

using testsupport::RunTarvo;

// Runs the tarvo program with real argument lists and checks what a user can observe: the exit
// code, the text on the two output streams, the JSON report and the files left on disk. RunTarvo
// returns these as exitCode, out and err. With "--report -" the report is parsed from the whole of
// out, so a stray line printed there breaks the parse. The tests expect 0 for a normal run, 2 for
// a refused command line or replay, and 1 for assets or a level that cannot be used. Runs that
// must see each other's saved state are given the same --data-dir.
TEST(CommandLine, HeadlessRunReportsAndKeepsTheUserId) {
    testsupport::TempDir d;
    auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--seconds", "2", "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    // Two seconds must come to exactly 60 frames, so a headless run advances 1/30 s a frame.
    // Changing that step breaks this count.
    EXPECT_EQ(report["frames"], 60);
    EXPECT_DOUBLE_EQ(report["time"].get<double>(), 2.0);
    EXPECT_EQ(report["result"], "none");
    EXPECT_EQ(report["errors"], 0);
    for (const char* key : {"state", "level", "panels"}) EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_TRUE(report["end"].is_null());  // no level was played

    // This second process sees only what the first one left in the directory, so it shows that the
    // id reached the disk.
    auto dump = RunTarvo({"--data-dir", d.path(), "--dump-prefs"});
    ASSERT_EQ(dump.exitCode, 0);
    // The conversion to std::string throws unless the value is a JSON string, so an id stored as a
    // number fails here.
    std::string id = nlohmann::json::parse(dump.out)["userTimeId"];
    EXPECT_GE(id.size(), 14u);
    EXPECT_LE(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    // Another game run over the same directory must load the id and not make a new one; the dump
    // after it compares the two.
    ASSERT_EQ(RunTarvo({"--headless", "--data-dir", d.path(), "--frames", "3"}).exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(RunTarvo({"--data-dir", d.path(), "--dump-prefs"}).out)["userTimeId"], id);
}

// The report's level is the loaded level's id, and 0 once the player has gone home.
TEST(CommandLine, ReportedLevelIsZeroAfterHome) {
    // The empty replay presses nothing, so level 1 is still being played at the end. The other one
    // pauses at 0.5 s and goes home at 1.0 s, which leaves a second for the menu to come up before
    // the report is made at 2 s.
    const struct {
        const char* replay;
        int level;
        const char* state;
    } cases[] = {
        {"", 1, "Game"},
        {"0.5 click UIRootCanvas/PlayPanel/Root/PauseButton\n1.0 click UIRootCanvas/PausePanel/Root/Window/HomeButton\n", 0, "Menu"},
    };
    for (auto& c : cases) {
        // A new directory for each case keeps whatever one run saves out of the next.
        testsupport::TempDir d;
        testsupport::WriteFile(d.File("home.replay"), c.replay);
        auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--level", "1", "--replay", d.File("home.replay"),
                           "--seconds", "2", "--report", "-"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto report = nlohmann::json::parse(r.out);
        EXPECT_EQ(report["level"], c.level) << c.replay;
        EXPECT_EQ(report["state"], c.state) << c.replay;
    }
}

TEST(CommandLine, OfflineBoxButtonEndsTheProgramWithZero) {
    testsupport::TempDir d;
    // The replay reader skips the line that starts with #. The click at 0.5 s leaves half a second
    // before the 1.0 s limit checked below.
    testsupport::WriteFile(d.File("quit.replay"), "# press the box's button\n0.5 click UIRootCanvas/MessageBoxUI/Root/Buttons/OkBtn\n");
    auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--offline", "--language", "ChineseSimplified", "--replay",
                       d.File("quit.replay"), "--seconds", "30", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_LT(report["time"].get<double>(), 1.0);  // ended by the button, not by --seconds
}

TEST(CommandLine, BadCommandLinesAndReplaysExitWithTwo) {
    testsupport::TempDir d;
    // The first line is valid and the other two are wrong in different ways. Both messages are
    // expected from one run, so the reader has to go on after the first bad line, and it counts
    // lines from 1.
    testsupport::WriteFile(d.File("bad.replay"), "0.5 key down Right\n1.0 jump high\n2 key down NoSuchKey\n");
    testsupport::WriteFile(d.File("good.replay"), "0.5 key down Right\n");
    auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--replay", d.File("bad.replay")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.replay:2: unknown action \"jump\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("bad.replay:3: unknown key \"NoSuchKey\""), std::string::npos) << r.err;
    // Recording over the replay being played would lose it.
    testsupport::WriteFile(d.File("good.replay"), "0.5 key down Right\n");
    // The extra "/./" makes the two paths differ as text although they name one file, so comparing
    // the strings is not enough to catch this.
    auto over = RunTarvo({"--headless", "--data-dir", d.path(), "--replay", d.File("good.replay"), "--record", d.path() + "/./good.replay"});
    EXPECT_EQ(over.exitCode, 2);
    // Unchanged contents show that the refusal comes before the file is opened for writing, which
    // would have emptied it.
    EXPECT_EQ(testsupport::ReadFile(d.File("good.replay")), "0.5 key down Right\n");
    // The parent directories do not exist, so the recording cannot be created. That exits with 2,
    // like a bad option, and not with 1.
    EXPECT_EQ(RunTarvo({"--headless", "--data-dir", d.path(), "--frames", "2", "--record", d.File("no/such/dir/r.replay")}).exitCode, 2);
    // Each inner list is one whole command line. "--jitter 3" comes without a replay, while
    // "--jitter -1" comes with a good one, so there the negative value is what must be refused.
    // The failure message prints args[0], so a list added here must not be empty.
    for (auto args : std::vector<std::vector<std::string>>{{"--frobnicate"}, {"--frames"}, {"--frames", "-3"}, {"--record"},
                                                           {"--channel", "Steam"}, {"--screen", "big"}, {"--language", "Klingon"},
                                                           {"--jitter", "3"}, {"--jitter", "-1", "--replay", d.File("good.replay")}})
        EXPECT_EQ(RunTarvo(args).exitCode, 2) << args[0];
    auto help = RunTarvo({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--validate-assets"), std::string::npos);
}

TEST(CommandLine, ValidateAssetsFindsATypoAndPassesTheRealAssets) {
    // The real assets go first as the control: a validator that rejected everything would also
    // pass the checks on the broken set below.
    auto ok = RunTarvo({"--validate-assets", "--assets", TARVO_SOURCE_ASSETS});
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    testsupport::TempDir d;
    // One mistake goes in a scene and another in a level. Both must show up in the output of a
    // single run, so validation cannot stop at the first bad file.
    testsupport::WriteFile(d.File("Scenes/Main.json"), R"({"kind":"scene","objects":[{"name":"Main","components":[{"type":"Mian"}]}]})");
    testsupport::WriteFile(d.File("WLevel/Level_X.json"),
                           R"({"kind":"level","root":{"name":"Level_X","components":[{"type":"Main","isDbug":true}]}})");
    auto bad = RunTarvo({"--validate-assets", "--assets", d.path()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("Scenes/Main.json: object 'Main': component Mian: unknown component type \"Mian\""), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("WLevel/Level_X.json: object 'Level_X': component Main: field 'isDbug'"), std::string::npos) << bad.out;
    // The designer is told the nearest name and what the component takes.
    EXPECT_NE(bad.out.find("unknown component type \"Mian\"; did you mean \"Main\"?"), std::string::npos) << bad.out;
    // The expected text ends after "showVersion," so fields listed later can change without
    // breaking this test.
    EXPECT_NE(bad.out.find("Main has no field \"isDbug\" (did you mean \"isDebug\"?); Main has: isDebug, showVersion,"), std::string::npos)
        << bad.out;
    auto run = RunTarvo({"--headless", "--assets", d.path(), "--data-dir", d.File("data"), "--frames", "2"});
    EXPECT_EQ(run.exitCode, 1);  // a bad scene is refused, never a crash
    // The whole of err is compared, so a second line about the same scene would fail.
    EXPECT_EQ(run.err, "tarvo: the scene \"Main\" could not be loaded: Scenes/Main.json: object 'Main': component Mian: unknown component "
                       "type \"Mian\"; did you mean \"Main\"?\n");
}

TEST(CommandLine, GarbageStoreIsSetAsideAndTheGameStarts) {
    testsupport::TempDir d;
    // Plain words are not a database file. The game must move the file to the name ending in
    // ".corrupt-1" and still exit with 0, so a damaged store counts as a reported error but does
    // not stop the run.
    testsupport::WriteFile(d.File("prefs.db"), "this is not a database at all, just words");
    auto r = RunTarvo({"--headless", "--data-dir", d.path(), "--frames", "5", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(d.File("prefs.db.corrupt-1")));
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["errors"], 1);  // reported once
    // ASSERT and not EXPECT, because the next line reads element 0.
    ASSERT_EQ(report["errorLines"].size(), 1u);
    EXPECT_NE(report["errorLines"][0].get<std::string>().find("prefs.db"), std::string::npos) << report["errorLines"];
}

namespace {
// The replays lie beside the levels: "Level_Easy3Wall.win" becomes
// WLevel/Level_Easy3Wall.win.replay under the source assets.
std::string LevelReplay(const std::string& name) { return std::string(TARVO_SOURCE_ASSETS) + "/WLevel/" + name + ".replay"; }
}  // namespace

TEST(CommandLine, TheReportSaysWhatEndedTheRun) {
    struct Case {
        int level;
        const char* replay;
        const char* result;
        const char* cause;
        const char* component;
        const char* by;
    };
    // Level 3 appears with a losing and a winning replay, so the outcome has to follow the input
    // and not the level.
    const Case cases[] = {
        {3, "Level_Easy3Wall.trap", "lost", "Level_Easy3Wall/Pop", "TriggerCollision", "EventResult.FailJump"},
        {24, "Level_EasyMonsterGang.trap", "lost", "Level_EasyMonsterGang/Gang1", "TriggerMonsterRig", "EventResult.FailJump"},
        {25, "Level_EasyTriggerButtonMoreTime.trap", "lost", "Level_EasyTriggerButtonMoreTime/Chaser/Countdown", "MoreTime",
         "EventResult.FailJump"},
        {3, "Level_Easy3Wall.win", "won", "Goal", "TargetCtrl", "TargetCtrl.ShowDialog"},
    };
    testsupport::TempDir d;
    for (const Case& c : cases) {
        // Each case gets its own data directory, named after its replay, inside the one TempDir.
        // The fixed seed keeps random choices the same from run to run.
        auto r = RunTarvo({"--headless", "--data-dir", d.File(c.replay), "--level", std::to_string(c.level), "--replay",
                           LevelReplay(c.replay), "--seed", "1", "--report", "-"});
        ASSERT_EQ(r.exitCode, 0) << c.replay << ": " << r.err;
        auto report = nlohmann::json::parse(r.out);
        EXPECT_EQ(report["result"], c.result) << c.replay;
        const auto& end = report["end"];
        ASSERT_TRUE(end.is_object()) << c.replay;
        EXPECT_EQ(end["result"], c.result) << c.replay;
        EXPECT_EQ(end["cause"], c.cause) << c.replay;
        EXPECT_EQ(end["component"], c.component) << c.replay;
        EXPECT_EQ(end["by"], c.by) << c.replay;
        EXPECT_EQ(end["skip"], false);
        double t = end["time"].get<double>();
        EXPECT_GT(t, 0.5) << c.replay;
        // The level's end must be stamped when it happens: the run goes on a little longer, so the
        // report's own time is later.
        EXPECT_LT(t, report["time"].get<double>()) << c.replay;
        ASSERT_TRUE(end["unit"].is_array()) << c.replay;
        EXPECT_EQ(end["unit"].size(), 2u);
    }
}

TEST(CommandLine, ALevelThatCannotStartSaysWhyInOneLineAndExitsWithOne) {
    testsupport::TempDir d;
    const std::string assets = d.File("assets");
    // The test damages two level files, so it works on a full copy and leaves the source assets as
    // they are.
    std::filesystem::copy(TARVO_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    testsupport::WriteFile(assets + "/WLevel/Level_Easy3Wall.json",
                           R"({"kind":"level","root":{"name":"Level_Easy3Wall","components":[{"type":"GameLevel","boundaryLeft":"left"}]}})");
    std::filesystem::remove(assets + "/WLevel/Level_EasyDownBrick.json");
    // Kept in a variable because the same text is expected twice for level 3: after the "--level"
    // prefix in err, and alone in the report's errorLines.
    const std::string badField =
        "WLevel/Level_Easy3Wall.json: object 'Level_Easy3Wall': component GameLevel: field 'boundaryLeft': expected a number, got a string";
    struct Case {
        int level;
        std::string why;
    };
    // Levels 999 and 371 are refused because of what the catalogue says about them. Levels 3 and 4
    // fail on the two files damaged above, one with a wrong field type and one missing.
    const Case cases[] = {
        {999, "the catalogue has no level 999 (tarvo --list-levels lists them)"},
        {371, "level 371 is the placeholder \"Level_Template\": no level is made for it yet"},
        {3, badField},
        {4, "WLevel/Level_EasyDownBrick.json: no such asset"},
    };
    for (const Case& c : cases) {
        auto r = RunTarvo({"--headless", "--assets", assets, "--data-dir", d.File("data"), "--level", std::to_string(c.level), "--report",
                           d.File("report.json")});
        EXPECT_EQ(r.exitCode, 1) << c.level;
        EXPECT_EQ(r.err, "tarvo: --level " + std::to_string(c.level) + ": " + c.why + "\n");
        // The report must be written even though the run failed.
        auto report = nlohmann::json::parse(testsupport::ReadFile(d.File("report.json")));
        EXPECT_LE(report["frames"].get<int>(), 3) << "the run stops at once";
        EXPECT_EQ(report["errors"].get<size_t>(), report["errorLines"].size()) << c.level;
        if (c.level == 3) {
            EXPECT_EQ(report["errorLines"], nlohmann::json::array({badField}));
        }
    }
}

TEST(CommandLine, GridDrawsOverTheScreenshotAndTheHelpListsTheDesignersOptions) {
    testsupport::TempDir d;
    // The option doubles as part of the file name: "" gives shot.png and "--grid" gives
    // --gridshot.png.
    for (const char* grid : {"", "--grid"}) {
        std::vector<std::string> args = {"--headless", "--data-dir", d.File("data"), "--frames", "3", "--screen", "320x180", "--screenshot",
                                         d.File(std::string(grid) + "shot.png")};
        // An empty string would still be passed as an argument of its own, so it is left out.
        if (*grid) args.push_back(grid);
        auto r = RunTarvo(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::string plain = testsupport::ReadFile(d.File("shot.png")), gridded = testsupport::ReadFile(d.File("--gridshot.png"));
    // The sizes are checked first because one empty file would also make the two images differ.
    EXPECT_GT(plain.size(), 100u);
    EXPECT_GT(gridded.size(), 100u);
    EXPECT_NE(plain, gridded);
    auto help = RunTarvo({"--help"});
    for (const char* option : {"--grid", "--record FILE", "--level ID"}) EXPECT_NE(help.out.find(option), std::string::npos) << option;
}
