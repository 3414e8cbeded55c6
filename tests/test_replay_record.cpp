// The replay recorder: what it writes reads back as the same input on the same frames, and a run
// recorded while it plays a replay (or the monkey) plays back to the same run.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/app/Replay.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {
// The control names ParseOk hands to Replay::Parse. The recordings below press only "jump" by
// name.
const std::vector<std::string> kControls = {"left", "right", "jump"};
// The step for the whole file: BeginFrame gets multiples of it, and FrameOf turns times read back
// into frame numbers with it.
constexpr double kFrame = 1.0 / 30.0;

// The frame (1, 2, ...) on which the player applies an event at `time`.
int FrameOf(double time) {
    // Counts up to the first frame whose end is not before `time`, so a time of 0 gives frame 1. A
    // time right on a boundary belongs to that frame, with 1e-9 to absorb floating-point error.
    // Frame 2 ends at 0.06666...: 0.0666 gives 2, but the same time rounded up to 0.0667 gives 3.
    int f = 1;
    while (!(time <= f * kFrame + 1e-9)) ++f;
    return f;
}

// A failed parse is reported with its first error, but the events are still returned, because
// gtest's ASSERT macros work only in void functions. Callers therefore check the size before they
// index the result.
std::vector<ReplayEvent> ParseOk(const std::string& text) {
    std::vector<ReplayEvent> events;
    std::vector<std::string> errors;
    EXPECT_TRUE(Replay::Parse(text, "rec.replay", kControls, events, errors)) << (errors.empty() ? "" : errors[0]);
    return events;
}
}  // namespace

// Feeds the recorder input by hand, frame by frame, then parses the file it wrote and compares
// that with a table of expected events.
TEST(ReplayRecorder, EveryKindOfInputReadsBackOnTheFrameItWasRecordedAt) {
    testsupport::TempDir d;
    const std::string file = d.File("rec.replay");
    ReplayRecorder rec;
    ASSERT_TRUE(rec.Open(file, {"recorded: a test"}));
    // Frames whose times do not end in 4 decimals: rounding them up would apply the input a frame late.
    const int frames[] = {2, 7, 20, 21, 50, 61};
    // Input reported after BeginFrame counts as that frame's until the next call. The size given
    // to this first call shows up as a header line, not as an event.
    rec.BeginFrame(frames[0] * kFrame, 800, 600);
    rec.OnKey(Key::Right, true);
    rec.OnKey(Key::AC_Back, true);
    rec.BeginFrame(frames[1] * kFrame, 800, 600);
    // Both fractions are exact in binary, so the positions can be compared for equality after
    // their trip through text. A finger other than 0 shows that the id is written too.
    rec.OnPointer({3, PointerPhase::Down, {10.5f, 20.25f}});
    rec.OnPointer({3, PointerPhase::Move, {11, 21}});
    rec.BeginFrame(frames[2] * kFrame, 800, 600);
    rec.Control("jump", true);
    rec.OnPointer({3, PointerPhase::Up, {12, 22}});
    rec.BeginFrame(frames[3] * kFrame, 800, 600);
    rec.Control("jump", false);
    rec.Click("UIRootCanvas/Some Panel/OkBtn");
    rec.BeginFrame(frames[4] * kFrame, 1024, 768);  // the window was resized
    rec.OnKey(Key::Right, false);
    rec.BeginFrame(frames[5] * kFrame, 1024, 768);
    rec.OnKey(Key::AC_Back, false);
    ASSERT_TRUE(rec.Close());

    const std::string text = testsupport::ReadFile(file);
    // With a start position of 0, rfind can match only at the beginning, so this checks that the
    // file starts with the note given to Open, then the first screen size.
    EXPECT_EQ(text.rfind("# recorded: a test\n# screen 800x600\n", 0), 0u) << text;
    EXPECT_NE(text.find("# screen 1024x768\n"), std::string::npos) << text;
    auto events = ParseOk(text);
    using K = ReplayEvent::Kind;
    // One expected event. Fields that a kind does not use hold fillers: `key` is compared only
    // when it is not None, `finger` and `pos` only for touches and screen changes, while `name` is
    // compared for every event and so must be empty for keys and touches.
    struct Want {
        int frame;
        K kind;
        Key key;
        int finger;
        Vec2 pos;
        std::string name;
    };
    // In file order: within a frame, events keep the order of the calls, and the resize comes
    // before the key released in the same frame.
    const std::vector<Want> want = {
        {frames[0], K::KeyDown, Key::Right, 0, {}, ""},
        {frames[0], K::KeyDown, Key::AC_Back, 0, {}, ""},
        {frames[1], K::TouchDown, Key::None, 3, {10.5f, 20.25f}, ""},
        {frames[1], K::TouchMove, Key::None, 3, {11, 21}, ""},
        {frames[2], K::ControlDown, Key::None, 0, {}, "jump"},
        {frames[2], K::TouchUp, Key::None, 3, {12, 22}, ""},
        {frames[3], K::ControlUp, Key::None, 0, {}, "jump"},
        {frames[3], K::Click, Key::None, 0, {}, "UIRootCanvas/Some Panel/OkBtn"},
        {frames[4], K::Screen, Key::None, 0, {1024, 768}, ""},
        {frames[4], K::KeyUp, Key::Right, 0, {}, ""},
        {frames[5], K::KeyUp, Key::AC_Back, 0, {}, ""},
    };
    ASSERT_EQ(events.size(), want.size()) << text;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares frames, not times, since the written time is rounded and need not equal the
        // recorded one.
        EXPECT_EQ(FrameOf(events[i].time), want[i].frame);
        EXPECT_EQ(events[i].kind, want[i].kind);
        if (want[i].key != Key::None) {
            EXPECT_EQ(events[i].key, want[i].key);
        }
        // A Screen event carries the new width and height in `pos`.
        if (events[i].kind == K::TouchDown || events[i].kind == K::TouchMove || events[i].kind == K::TouchUp || events[i].kind == K::Screen) {
            EXPECT_EQ(events[i].finger, want[i].finger);
            EXPECT_EQ(events[i].pos.x, want[i].pos.x);
            EXPECT_EQ(events[i].pos.y, want[i].pos.y);
        }
        EXPECT_EQ(events[i].name, want[i].name);
    }
}

// Of the 14 mouse calls below, 7 must leave an event. Hovering, the right button, moves on a held
// control and what follows after leaving it are dropped.
TEST(ReplayRecorder, TheMouseIsFingerZeroOnTheStageAndTheControlItPressesOnTheButtons) {
    testsupport::TempDir d;
    ReplayRecorder rec;
    ASSERT_TRUE(rec.Open(d.File("m.replay"), {}));
    // An empty name means that no control lies at that point.
    rec.SetControlAt([](Vec2 p) { return p.x < 50 ? std::string("jump") : std::string(); });  // a button at the left edge
    rec.BeginFrame(kFrame, 640, 480);
    // All calls fall in the one frame begun above, so only the order and content of the events are
    // checked.
    auto mouse = [&](PointerPhase ph, float x, int button = 0) { rec.OnPointer({Input::kMouse, ph, {x, 200}, button}); };
    mouse(PointerPhase::Move, 100);  // hovering
    mouse(PointerPhase::Down, 100, 1);  // the right button
    mouse(PointerPhase::Up, 100, 1);
    mouse(PointerPhase::Down, 100);
    mouse(PointerPhase::Move, 110);
    mouse(PointerPhase::Up, 120);
    mouse(PointerPhase::Move, 130);  // hovering again
    mouse(PointerPhase::Down, 10);   // on the button: held until released ...
    mouse(PointerPhase::Move, 20);
    mouse(PointerPhase::Up, 20);
    mouse(PointerPhase::Down, 10);   // ... or until the mouse leaves it
    // 60 is past the edge at 50, so the control is released here. The later move and release at 70
    // add nothing, not even a touch.
    mouse(PointerPhase::Move, 60);
    mouse(PointerPhase::Move, 70);
    mouse(PointerPhase::Up, 70);
    ASSERT_TRUE(rec.Close());
    auto events = ParseOk(testsupport::ReadFile(d.File("m.replay")));
    using K = ReplayEvent::Kind;
    // The number is the expected x of a touch. For controls it is an unused 0, as they are
    // compared by name.
    const std::vector<std::pair<K, float>> want = {{K::TouchDown, 100}, {K::TouchMove, 110}, {K::TouchUp, 120}, {K::ControlDown, 0},
                                                   {K::ControlUp, 0},   {K::ControlDown, 0}, {K::ControlUp, 0}};
    ASSERT_EQ(events.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, want[i].first);
        if (want[i].first == K::ControlDown || want[i].first == K::ControlUp) {
            EXPECT_EQ(events[i].name, "jump");
        } else {
            EXPECT_EQ(events[i].finger, 0);
            EXPECT_EQ(events[i].pos.x, want[i].second);
        }
    }
}

// Runs the game twice with the same level and seed: first driven by the case's input while
// recording, then driven by the recording alone. Reports and traces must agree.
TEST(ReplayRecorder, ARecordedRunPlaysBackToTheSameRunFrameForFrame) {
    struct Case {
        const char* what;
        // At least two entries, an option and its value: the loop below reads input[0] and
        // input[1].
        std::vector<std::string> input;  // what drives the recorded run
        int level;
    };
    testsupport::TempDir d;
    // Touches on two fingers, keys and an on-screen control, at times between frames.
    testsupport::WriteFile(d.File("hand.replay"),
                           "0.51 key down Right\n1.0 touch down 0 1284 486\n1.02 touch down 4 300 900\n1.15 touch up 0 1284 486\n"
                           "1.2 touch move 4 310 905\n1.3 touch up 4 310 905\n1.41 down jump\n1.79 up jump\n2.65 key up Right\n"
                           "2.81 screen 1280 720\n3.0 key down Left\n3.2 touch down 1 640 400\n3.3 touch up 1 640 400\n3.5 key up Left\n");
    const std::string assets = std::string(TARVO_SOURCE_ASSETS) + "/WLevel/";
    const std::vector<Case> cases = {
        {"hand-written touches and keys", {"--replay", d.File("hand.replay")}, 22},
        {"a level's winning replay", {"--replay", assets + "Level_EasyClickBox.win.replay"}, 22},
        {"a level's trap replay", {"--replay", assets + "Level_Easy3Wall.trap.replay"}, 3},
        {"the monkey", {"--monkey", "1", "--seconds", "30"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rec = d.File("rec.replay"), trace1 = d.File("t1"), trace2 = d.File("t2");
        // Each run gets its own data directory, so the second cannot pick up what the first
        // stored. The report is read as JSON from standard output.
        std::vector<std::string> first = {"--headless", "--data-dir", d.File("a"), "--level", std::to_string(c.level), "--seed", "1",
                                          "--record", rec, "--trace", trace1, "--report", "-"};
        first.insert(first.end(), c.input.begin(), c.input.end());
        auto r1 = testsupport::RunTarvo(first);
        ASSERT_EQ(r1.exitCode, 0) << r1.err;
        // A resize during the run is recorded as an input of its own.
        if (c.input[1] == d.File("hand.replay")) {
            // The event form has a space between the numbers, so a "# screen 1280x720" header
            // cannot satisfy this.
            EXPECT_NE(testsupport::ReadFile(rec).find(" screen 1280 720\n"), std::string::npos);
        }
        std::vector<std::string> second = {"--headless", "--data-dir", d.File("b"), "--level", std::to_string(c.level), "--seed", "1",
                                           "--replay", rec, "--trace", trace2, "--report", "-"};
        // The monkey's run was given a time limit on the command line, so its playback gets the
        // same one.
        if (c.input[0] == "--monkey") second.insert(second.end(), {"--seconds", "30"});
        auto r2 = testsupport::RunTarvo(second);
        ASSERT_EQ(r2.exitCode, 0) << r2.err;
        auto a = nlohmann::json::parse(r1.out), b = nlohmann::json::parse(r2.out);
        for (const char* key : {"result", "end", "frames", "time", "unit", "state", "errors"}) EXPECT_EQ(a[key], b[key]) << key;
        // Two runs that ended at once would agree trivially, so this and the trace size below
        // demand a run of some length.
        EXPECT_GT(a["frames"].get<int>(), 60);
        const std::string t1 = testsupport::ReadFile(trace1), t2 = testsupport::ReadFile(trace2);
        EXPECT_GT(t1.size(), 1000u);
        // EXPECT_TRUE keeps a failure from printing both traces in full, as EXPECT_EQ would.
        EXPECT_TRUE(t1 == t2) << "the traces part";
        // The next case uses the same directory names and must start without this one's data.
        std::filesystem::remove_all(d.File("a"));
        std::filesystem::remove_all(d.File("b"));
    }
}

TEST(ReplayRecorder, ARecordingWithTouchesPlayedOnAnotherScreenSizeIsPointedOut) {
    int w = 0, h = 0;
    // The size is found although another header line comes before it.
    EXPECT_TRUE(Replay::RecordedScreen("# recorded: tarvo\n# screen 1280x720\n0.5 key down A\n", w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_FALSE(Replay::RecordedScreen("0.5 key down A  # screen 10x10\n", w, h));  // a note after an event is no header
    EXPECT_FALSE(Replay::RecordedScreen("# screen big\n", w, h));
    testsupport::TempDir d;
    testsupport::WriteFile(d.File("touch.replay"), "# screen 1280x720\n0.5 touch down 0 640 300\n0.6 touch up 0 640 300\n");
    testsupport::WriteFile(d.File("keys.replay"), "# screen 1280x720\n0.5 key down Right\n");
    // A warning needs both touches in the script and a different screen size; the three cases are
    // both, touches only and size only.
    struct Case {
        const char* replay;
        const char* screen;
        bool warned;
    } cases[] = {{"touch.replay", "1920x1080", true}, {"touch.replay", "1280x720", false}, {"keys.replay", "1920x1080", false}};
    for (const Case& c : cases) {
        auto r = testsupport::RunTarvo({"--headless", "--data-dir", d.File("data"), "--screen", c.screen, "--replay", d.File(c.replay), "--frames", "20"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Comparing with `warned` fails on a missing warning as well as on a needless one. The
        // exit code above is 0 either way, so the warning does not stop the run.
        EXPECT_EQ(r.err.find("was recorded at 1280x720 and holds touches; this screen is") != std::string::npos, c.warned)
            << c.replay << " " << c.screen << ": " << r.err;
    }
}
