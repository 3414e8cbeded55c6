#pragma once
// Timed input scripts: one event a line, "TIME ACTION ARGS", TIME in seconds of game time.
//   0.5 key down Right        1.0 key up Right
//   2.0 touch down 0 300 900  2.1 touch move 0 320 900  2.2 touch up 0 320 900
//   3.0 click UIRootCanvas/StartPanel/PlayBtn
//   4.0 down jump             4.3 up jump
//   5.0 screen 2520 1080      (the screen changes size, as a resized window or a turned phone does)
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {

struct ReplayEvent {
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Click, ControlDown, ControlUp, Screen };
    double time = 0;
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    int finger = 0;
    Vec2 pos;  // touch position, or the new screen size
    std::string name;  // click path or control name
    int line = 0;
};

struct ReplayHandlers {
    // Presses and releases the button at an object path; false when there is none.
    std::function<bool(const std::string& path)> click;
    // On-screen control by name ("left", "right", "jump"); false when there is none.
    std::function<bool(const std::string& name, bool down)> control;
};

class Replay {
public:
    // Parses the whole script; every malformed line is reported with its line number and nothing is
    // returned then. `controls` lists the valid names for down/up.
    static bool Parse(std::string_view text, const std::string& file, const std::vector<std::string>& controls,
                      std::vector<ReplayEvent>& out, std::vector<std::string>& errors);
    // Largest replay file read; a replay is text of a few kilobytes per minute of play.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;
    static bool Load(const std::string& path, const std::vector<std::string>& controls, std::vector<ReplayEvent>& out,
                     std::vector<std::string>& errors);
    // The screen size a recording names in its first "# screen WxH" comment; false when it names none.
    static bool RecordedScreen(std::string_view text, int& w, int& h);
    // Plays the script as a player whose timing is off by up to `spread` seconds would: each press (a
    // key's, a control's or a finger's down with its up, and a finger's moves between) starts and ends
    // by its own random amount within +-spread, its moves stretched along; a press keeps at least
    // kShortestPress (or its own length when shorter), and a lone event is moved on its own. Times stay
    // >= 0 and in order; the same seed gives the same script.
    static void Jitter(std::vector<ReplayEvent>& events, uint64_t seed, double spread);
    static constexpr double kShortestPress = 0.05;
    // One event as a script line (no newline) that Parse reads back to the same event on the same frame:
    // the time is cut (never rounded up) to 4 decimals.
    static std::string Format(const ReplayEvent& e);
};

// Writes the input of a run as a replay while it runs: keys, touches (the mouse's left button as
// finger 0, in screen pixels), clicks and on-screen controls, each at the game time of the frame that
// applies it, so that playing the file gives the same run.
class ReplayRecorder : public InputListener {
public:
    ReplayRecorder() = default;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    ~ReplayRecorder() override { Close(); }
    // Creates `path` with `header` as comment lines; false when it cannot be written.
    bool Open(const std::string& path, const std::vector<std::string>& header);
    void Comment(const std::string& text);
    bool isOpen() const { return file_ != nullptr; }
    // Before the input of a frame: its game time, and the screen size (a change is noted as a comment).
    void BeginFrame(double frameTime, int screenW, int screenH);
    // Names the on-screen control at a screen point ("" for none): a mouse press on one is recorded
    // as that control (held until the button is released or the mouse leaves it), not as a touch.
    void SetControlAt(std::function<std::string(Vec2 screen)> f) { controlAt_ = std::move(f); }
    // Clicks and on-screen controls, which do not pass through Input.
    void Click(const std::string& path);
    void Control(const std::string& name, bool down);
    void OnKey(Key k, bool down) override;
    void OnPointer(const PointerEvent& e) override;
    // False when a write failed.
    bool Close();

private:
    void Write(const ReplayEvent& e);
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    double time_ = 0;
    int screenW_ = 0, screenH_ = 0;
    bool mouseDown_ = false;
    std::string mouseControl_;  // the control the mouse holds
    std::function<std::string(Vec2)> controlAt_;
};

// Feeds parsed events into the input state as game time passes.
class ReplayPlayer {
public:
    ReplayPlayer() = default;
    explicit ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {}
    // Applies every event with time <= now that has not run yet.
    void Apply(double now, const ReplayHandlers& h);
    bool done() const { return next_ >= events_.size(); }
    double lastTime() const { return events_.empty() ? 0 : events_.back().time; }

private:
    std::vector<ReplayEvent> events_;
    size_t next_ = 0;
};

}  // namespace eng
