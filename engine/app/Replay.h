#pragma once
// Timed input scripts: one event a line, "TIME ACTION ARGS", TIME in seconds of game time.
//   0.5 key down Right        1.0 key up Right
//   2.0 touch down 0 300 900  2.1 touch move 0 320 900  2.2 touch up 0 320 900
//   3.0 click UIRootCanvas/StartPanel/PlayBtn
//   4.0 down jump             4.3 up jump
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {

struct ReplayEvent {
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Click, ControlDown, ControlUp };
    double time = 0;
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    int finger = 0;
    Vec2 pos;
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
    static bool Load(const std::string& path, const std::vector<std::string>& controls, std::vector<ReplayEvent>& out,
                     std::vector<std::string>& errors);
    // Plays the script as a player whose timing is off by up to `spread` seconds would: each press (a
    // key's, a control's or a finger's down with its up, and a finger's moves between) starts and ends
    // by its own random amount within +-spread, its moves stretched along; a press keeps at least
    // kShortestPress (or its own length when shorter), and a lone event is moved on its own. Times stay
    // >= 0 and in order; the same seed gives the same script.
    static void Jitter(std::vector<ReplayEvent>& events, uint64_t seed, double spread);
    static constexpr double kShortestPress = 0.05;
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
