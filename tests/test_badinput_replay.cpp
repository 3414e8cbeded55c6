// Malformed replays are refused as a whole, each bad line named by its number; tarvo exits 2 on them
// before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/app/Replay.h"
#include "engine/platform/Services.h"
#include "fuzz/harness/Harness.h"
#include "tests/test_badinput_support.h"

using namespace badinput;

namespace {

// Scripts go to eng::Replay::Parse directly, through the fuzz harness, or through a tarvo child
// process, and the exact messages, parsed events and exit code are compared. The direct tests pass
// in the control names held here, a vector for events and one for messages. Parse fills the events
// only when the whole script is good; otherwise it adds one message per bad line. The last two
// tests take their scripts from folders on disk, so files there and expectations here must be kept
// in step.
const std::vector<std::string> kControls = {"left", "right", "jump"};

// A script with a single fault. The error text starts at the line number because the test puts
// "r.replay:" in front, and what is only a label for failure output.
struct ReplayCase {
    const char* what;
    std::string text;
    std::string error;  // the one message expected, after "r.replay:"
};

// The whole message is compared, so a change of wording in the parser must be made here too. Line
// numbers count comments and blank lines: in "# start\n\nnan key down A\n" the bad line is number
// 3.
TEST(BadReplay, EachMalformedLineIsRefusedWithItsLineNumber) {
    const std::vector<ReplayCase> cases = {
        {"time that is not a number", "0.5 key down Right\nsoon key up Right\n", "2: expected a time in seconds (0 to 1000000), got \"soon\""},
        {"negative time", "-1 key down Right\n", "1: expected a time in seconds (0 to 1000000), got \"-1\""},
        {"time not finite", "# start\n\nnan key down A\n", "3: expected a time in seconds (0 to 1000000), got \"nan\""},
        {"infinite time", "inf key down A\n", "1: expected a time in seconds (0 to 1000000), got \"inf\""},
        {"time too large", "1e300 key down A\n", "1: expected a time in seconds (0 to 1000000), got \"1e300\""},
        {"time with trailing text", "1.5s key down A\n", "1: expected a time in seconds (0 to 1000000), got \"1.5s\""},
        {"time going backwards", "2 key down A\n1.9 key up A\n", "2: times must not go backwards"},
        {"missing action", "1\n", "1: missing action"},
        {"unknown action", "1 jump\n", "1: unknown action \"jump\""},
        {"key without name", "1 key down\n", "1: expected \"key down NAME\" or \"key up NAME\""},
        {"key with another verb", "1 key press A\n", "1: expected \"key down NAME\" or \"key up NAME\""},
        {"key name misspelt", "1 key down Rigth\n", "1: unknown key \"Rigth\""},
        {"key name with a space misspelt", "1 key down AC Bak\n", "1: unknown key \"AC Bak\""},
        {"touch finger out of range", "1 touch down 10 5 5\n", "1: expected \"touch down|move|up FINGER X Y\" with a finger 0-9 and pixels within 1000000"},
        {"touch negative finger", "1 touch down -1 5 5\n", "1: expected \"touch down|move|up FINGER X Y\" with a finger 0-9 and pixels within 1000000"},
        {"touch missing y", "1 touch move 0 5\n", "1: expected \"touch down|move|up FINGER X Y\" with a finger 0-9 and pixels within 1000000"},
        {"touch huge x", "1 touch up 0 1e300 5\n", "1: expected \"touch down|move|up FINGER X Y\" with a finger 0-9 and pixels within 1000000"},
        {"touch huge y beyond a float", "1 touch up 0 5 399999999999999999999999999999999999999\n",
         "1: expected \"touch down|move|up FINGER X Y\" with a finger 0-9 and pixels within 1000000"},
        {"touch finger not a number", "1 touch down one 5 5\n", "1: expected \"touch down|move|up FINGER X Y\" with a finger 0-9 and pixels within 1000000"},
        {"click without path", "1 click\n", "1: expected \"click PATH\""},
        {"control unknown", "1 down fly\n", "1: unknown control \"fly\" (known: left, right, jump)"},
        {"control missing", "1 up\n", "1: expected \"up NAME\""},
        {"control with extra words", "1 down jump now\n", "1: expected \"down NAME\""},
        {"bad line after comments and CRLF", "# header\r\n0 key down A\r\n\r\n1 key donw A\r\n", "4: expected \"key down NAME\" or \"key up NAME\""},
        {"non-UTF-8 bytes", "1 key down \xff\xfe\n", "1: unknown key \"\xff\xfe\""},
        {"screen without height", "1 screen 2520\n", "1: expected \"screen WIDTH HEIGHT\" in pixels, 16 to 16384"},
        {"screen too small", "1 screen 2520 0\n", "1: expected \"screen WIDTH HEIGHT\" in pixels, 16 to 16384"},
        {"screen too large", "1 screen 100000 1080\n", "1: expected \"screen WIDTH HEIGHT\" in pixels, 16 to 16384"},
        {"screen size not a number", "1 screen wide 1080\n", "1: expected \"screen WIDTH HEIGHT\" in pixels, 16 to 16384"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<eng::ReplayEvent> events(2);  // a refused script leaves the output alone
        std::vector<std::string> errors;
        EXPECT_FALSE(eng::Replay::Parse(c.text, "r.replay", kControls, events, errors));
        // The two default events act as markers. Some scripts start with a good line, so a parser
        // that cleared or appended before finding the fault would leave a size other than 2.
        EXPECT_EQ(events.size(), 2u);
        // Must be an ASSERT, since errors[0] is read next and does not exist in an empty vector.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "r.replay:" + c.error);
    }
}

TEST(BadReplay, EveryBadLineIsReportedAndNothingIsReturned) {
    std::vector<eng::ReplayEvent> events;
    std::vector<std::string> errors;
    EXPECT_FALSE(eng::Replay::Parse("0.5 key down Rigth\n1 key up Right\n2 touch down 10 0 0\n0.5 down jump\nx click\n3 fly away\n", "r.replay",
                                    kControls, events, errors));
    EXPECT_TRUE(events.empty());
    std::vector<std::string> lines;
    // "r.replay:" is 9 characters long, so the search starts at the line number and stops at the
    // colon behind it: "r.replay:1: unknown key" is cut to "r.replay:1".
    for (auto& e : errors) lines.push_back(e.substr(0, e.find(':', 9)));
    EXPECT_EQ(lines, (std::vector<std::string>{"r.replay:1", "r.replay:3", "r.replay:4", "r.replay:5", "r.replay:6"}));
}

// Values at the edge of each range are accepted: finger 9, pixel 1000000 and time 1000000. Equal
// times (0 and 0.0), an exponent, a tab as separator and a comment behind an action are fine as
// well.
TEST(BadReplay, TheValidCounterpartsParse) {
    std::vector<eng::ReplayEvent> events;
    std::vector<std::string> errors;
    ASSERT_TRUE(eng::Replay::Parse("# ok\r\n0 key down AC Back\n0.0 key up AC Back  # comment\n1e0\ttouch down 9 -5.5 1000000\n"
                                   "1 click A Path/With Spaces  \n1000000 up jump\n",
                                   "r.replay", kControls, events, errors))
        << errors.front();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].key, eng::Key::AC_Back);
    EXPECT_EQ(events[0].line, 2);
    EXPECT_EQ(events[2].finger, 9);
    EXPECT_EQ(events[2].pos.y, 1000000.0f);
    EXPECT_EQ(events[3].name, "A Path/With Spaces");
    EXPECT_EQ(events[4].time, 1000000.0);

    // A screen change carries its size, and applying it changes the screen the game sees.
    ASSERT_TRUE(eng::Replay::Parse("0.5 screen 2520 1080\n", "r.replay", kControls, events, errors)) << errors.front();
    // The vector still held five events before this call, so a size of 1 shows that a successful
    // parse replaces the old contents.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, eng::ReplayEvent::Kind::Screen);
    eng::Services::Get().Reset(true);
    eng::ReplayPlayer player(events);
    // The event is due at 0.5, so at 0.4 the width is still the 1920 set by the reset. An event
    // applies at exactly its own time, not only after it.
    player.Apply(0.4, {});
    EXPECT_EQ(eng::Services::Get().screenWidth, 1920);
    player.Apply(0.5, {});
    EXPECT_EQ(eng::Services::Get().screenWidth, 2520);
    EXPECT_EQ(eng::Services::Get().screenHeight, 1080);
    // Services is shared by the whole process; without this reset later tests would start with a
    // 2520 pixel wide screen.
    eng::Services::Get().Reset(true);
}

TEST(BadReplay, TarvoExitsTwoNamingTheLineBeforeRunning) {
    TempDir tmp;
    WriteFile(tmp.path() / "bad.replay", "0.5 key down Right\n1.0 key up Rigth\n");
    auto r = RunTarvo({"--headless", "--offline", "--data-dir", tmp / "data", "--replay", tmp / "bad.replay", "--frames", "5"});
    EXPECT_FALSE(HasSanitizerReport(r.err)) << r.err;
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // All of stderr is compared, so a second message or any start-up output also fails the test.
    EXPECT_EQ(r.err, "tarvo: " + (tmp / "bad.replay") + ":2: unknown key \"Rigth\"\n");
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data" / "prefs.db")) << "the run started";
}

// Table and folder are checked both ways: the first loop runs every listed file, and the second
// fails on a file that nobody listed.
TEST(BadInputRegressions, ReplayInputsOfTheFuzzer) {
    struct Regression {
        const char* file;
        const char* error;  // the first message
    };
    const std::vector<Regression> table = {
        {"huge-coordinate.replay", "fuzz.replay:1: expected \"touch down|move|up FINGER X Y\" with a finger 0-9 and pixels within 1000000"},
    };
    std::set<std::string> listed;
    for (auto& r : table) {
        SCOPED_TRACE(r.file);
        listed.insert(r.file);
        auto out = fuzzh::RunReplayInput(ReadFile(std::string(TARVO_FUZZ_DIR) + "/regress/replay/" + r.file));
        EXPECT_EQ(out.problem, "");
        ASSERT_FALSE(out.errors.empty());
        EXPECT_EQ(out.errors[0], r.error);
    }
    for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/regress/replay"))
        EXPECT_TRUE(listed.count(e.path().filename().string())) << e.path() << " has no expectation here";
}

TEST(BadInputRegressions, ReplaySeedsParseAsExpected) {
    for (auto& e : std::filesystem::directory_iterator(std::string(TARVO_FUZZ_DIR) + "/corpus/replay")) {
        std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        auto out = fuzzh::RunReplayInput(ReadFile(e.path()));
        EXPECT_EQ(out.problem, "");
        // rfind with position 0 matches only at the start, so it is a prefix test: "bad-time"
        // gives 0 and must be refused, while "not-bad" gives npos and must parse. A new seed
        // therefore states its expected result by its name.
        EXPECT_EQ(out.ok, name.rfind("bad-", 0) != 0) << (out.errors.empty() ? "" : out.errors[0]);
    }
}

}  // namespace
