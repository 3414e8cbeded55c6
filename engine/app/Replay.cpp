/*
 * Turns text scripts of timed input into events and back, plays them and records them. Load reads
 * a file and hands it to Parse; the list may go through Jitter, and ReplayPlayer::Apply then feeds
 * it to Input, the handlers and Services as time passes. In the other direction ReplayRecorder
 * stamps input with the time of the current frame and writes the lines Format makes, so BeginFrame
 * has to come before a frame's input. Apply relies on events in time order, which Parse demands
 * and Jitter restores by sorting.
 */
#include "engine/app/Replay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/Services.h"

namespace eng {
namespace {
// The words are views into `line`, so they last only as long as the script text does; the click
// action also uses their position within the line. A carriage return counts as a blank, so files
// with Windows line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}
// Times and screen coordinates; larger values are typos (and would overflow a float or never be reached).
constexpr double kMaxValue = 1e6;
// The copy gives strtod the terminating null a view lacks. The whole word must be used up: "1.5s"
// fails because `end` stops at the "s". strtod also reads "inf" and "nan", which isfinite turns
// away.
bool ParseDouble(std::string_view s, double& out) {
    std::string t(s);
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end && *end == 0 && !t.empty() && std::isfinite(out) && std::fabs(out) <= kMaxValue;
}
// The range is checked on the long, before narrowing to int. On overflow strtol returns the
// largest or smallest long, which lies outside the range too.
bool ParseInt(std::string_view s, int& out) {
    std::string t(s);
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (!end || *end != 0 || t.empty() || v < -100000 || v > 100000) return false;
    out = int(v);
    return true;
}
}  // namespace

// Reading goes on after a bad line, so that one call reports them all. `errors` may already hold
// the caller's entries, so success means that none were added, and `out` is touched only then.
bool Replay::Parse(std::string_view text, const std::string& file, const std::vector<std::string>& controls,
                   std::vector<ReplayEvent>& out, std::vector<std::string>& errors) {
    std::vector<ReplayEvent> events;
    size_t before = errors.size();
    int lineNo = 0;
    double last = 0;
    size_t pos = 0;
    // The last line needs no newline: for "a\nb" pos goes 0, 2, and then 4, one past the size of
    // 3, which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Cut before the split, so a '#' starts a comment even in the middle of a name. Lines
        // written by ReplayRecorder::Comment come out without words and are skipped.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) { errors.push_back(file + ":" + std::to_string(lineNo) + ": " + why); };
        ReplayEvent e;
        e.line = lineNo;
        if (!ParseDouble(w[0], e.time) || e.time < 0) {
            fail("expected a time in seconds (0 to 1000000), got \"" + std::string(w[0]) + "\"");
            continue;
        }
        // Equal times are fine and keep their order in the file. `last` moves only when a line is
        // accepted, so a rejected line does not make the following ones look late.
        if (e.time < last) {
            fail("times must not go backwards");
            continue;
        }
        if (w.size() < 2) {
            fail("missing action");
            continue;
        }
        std::string_view a = w[1];
        if (a == "key") {
            if (w.size() < 4 || (w[2] != "down" && w[2] != "up")) {
                fail("expected \"key down NAME\" or \"key up NAME\"");
                continue;
            }
            // Some key names hold a space ("AC Back").
            std::string keyName(w[3]);
            // The words are joined by one space each, whatever the spacing in the file.
            for (size_t k = 4; k < w.size(); ++k) keyName += " " + std::string(w[k]);
            if (!Input::KeyFromName(keyName, e.key)) {
                fail("unknown key \"" + keyName + "\"");
                continue;
            }
            e.kind = w[2] == "down" ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
        } else if (a == "touch") {
            double x, y;
            // The word count is tested first, since the later tests index up to w[5]; x and y hold
            // values only once all the tests have passed.
            if (w.size() != 6 || (w[2] != "down" && w[2] != "move" && w[2] != "up") || !ParseInt(w[3], e.finger) ||
                e.finger < 0 || e.finger > 9 || !ParseDouble(w[4], x) || !ParseDouble(w[5], y)) {
                fail("expected \"touch down|move|up FINGER X Y\" with a finger 0-9 and pixels within 1000000");
                continue;
            }
            e.pos = {float(x), float(y)};
            e.kind = w[2] == "down" ? ReplayEvent::Kind::TouchDown
                     : w[2] == "move" ? ReplayEvent::Kind::TouchMove
                                      : ReplayEvent::Kind::TouchUp;
        } else if (a == "click") {
            if (w.size() < 3) {
                fail("expected \"click PATH\"");
                continue;
            }
            // The path runs to the end of the line (object names may hold spaces).
            size_t start = size_t(w[2].data() - line.data());
            // Cut from the line instead of joined from the words, so that runs of spaces inside an
            // object name survive. w[2] points into the same line, which makes the pointer
            // difference its offset.
            std::string_view rest = line.substr(start);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
            e.name = std::string(rest);
            e.kind = ReplayEvent::Kind::Click;
        } else if (a == "down" || a == "up") {
            if (w.size() != 3) {
                fail("expected \"" + std::string(a) + " NAME\"");
                continue;
            }
            // Names must match exactly; with an empty `controls` list no down or up line is
            // accepted.
            bool known = false;
            for (auto& c : controls) known = known || c == w[2];
            if (!known) {
                std::string list;
                for (auto& c : controls) list += (list.empty() ? "" : ", ") + c;
                fail("unknown control \"" + std::string(w[2]) + "\"" + (list.empty() ? "" : " (known: " + list + ")"));
                continue;
            }
            e.name = std::string(w[2]);
            e.kind = a == "down" ? ReplayEvent::Kind::ControlDown : ReplayEvent::Kind::ControlUp;
        } else if (a == "screen") {
            int sw = 0, sh = 0;
            if (w.size() != 4 || !ParseInt(w[2], sw) || !ParseInt(w[3], sh) || sw < 16 || sh < 16 || sw > 16384 || sh > 16384) {
                fail("expected \"screen WIDTH HEIGHT\" in pixels, 16 to 16384");
                continue;
            }
            e.pos = {float(sw), float(sh)};
            e.kind = ReplayEvent::Kind::Screen;
        } else {
            fail("unknown action \"" + std::string(a) + "\"");
            continue;
        }
        // Reached only by lines that passed their action's checks, since each failure above
        // continues with the next line.
        last = e.time;
        events.push_back(std::move(e));
    }
    if (errors.size() != before) return false;
    out = std::move(events);
    return true;
}

bool Replay::Load(const std::string& path, const std::vector<std::string>& controls, std::vector<ReplayEvent>& out,
                  std::vector<std::string>& errors) {
    // Asked before opening: a FIFO without a writer would block the open, a device never ends.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        errors.push_back(path + (ec ? ": cannot read the replay file (" + ec.message() + ")" : std::string(": not a regular file")));
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        errors.push_back(path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB; not a replay");
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        errors.push_back(path + ": cannot read the replay file");
        return false;
    }
    std::string text(size, '\0');
    f.read(text.data(), std::streamsize(size));
    // The file may have shrunk since its size was asked; only what was really read is parsed.
    text.resize(size_t(f.gcount()));
    return Parse(text, path, controls, out, errors);
}

// Looks only at the first "# screen " in the text, which must start a line. For "# screen
// 2520x1080" the nine characters of the marker are skipped, and sscanf gets a short copy that
// begins at "2520x1080". w and h may have been written even when the result is false.
bool Replay::RecordedScreen(std::string_view text, int& w, int& h) {
    size_t at = text.find("# screen ");
    if (at == std::string_view::npos || (at > 0 && text[at - 1] != '\n')) return false;
    return std::sscanf(std::string(text.substr(at + 9, 24)).c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

std::string Replay::Format(const ReplayEvent& e) {
    // Cut to 4 decimals: a time rounded up could land one frame late.
    char t[32];
    // 1.23456 becomes 12345.6, is cut to 12345 and prints as 1.2345. The added 1e-6 helps a
    // product that falls just short of a whole number: 2899.9999999995 still gives 0.2900 and not
    // 0.2899.
    std::snprintf(t, sizeof t, "%.4f", std::floor(e.time * 10000.0 + 1e-6) / 10000.0);
    std::string s = t;
    // Nine significant digits are enough to bring any float back exactly.
    auto num = [](float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.9g", double(v));
        return std::string(b);
    };
    using K = ReplayEvent::Kind;
    switch (e.kind) {
        case K::KeyDown: return s + " key down " + Input::KeyName(e.key);
        case K::KeyUp: return s + " key up " + Input::KeyName(e.key);
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp: {
            const char* phase = e.kind == K::TouchDown ? "down" : e.kind == K::TouchMove ? "move" : "up";
            return s + " touch " + phase + " " + std::to_string(e.finger) + " " + num(e.pos.x) + " " + num(e.pos.y);
        }
        case K::Click: return s + " click " + e.name;
        case K::ControlDown: return s + " down " + e.name;
        case K::ControlUp: return s + " up " + e.name;
        case K::Screen: return s + " screen " + std::to_string(int(e.pos.x)) + " " + std::to_string(int(e.pos.y));
    }
    return s;
}

// Closing first lets one recorder be used for several files. The zeroed screen size makes the
// first BeginFrame write its size comment; the function set by SetControlAt is kept.
bool ReplayRecorder::Open(const std::string& path, const std::vector<std::string>& header) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    failed_ = false;
    mouseDown_ = false;
    mouseControl_.clear();
    time_ = 0;
    screenW_ = screenH_ = 0;
    for (auto& h : header) Comment(h);
    return true;
}

// Write errors pile up in failed_ and are reported by Close, so callers need not check each line.
void ReplayRecorder::Comment(const std::string& text) {
    if (file_) failed_ |= std::fprintf(file_, "# %s\n", text.c_str()) < 0;
}

// The time is taken over even when the size is unchanged, because the events of the frame are
// stamped with it. The first size gives only the comment that RecordedScreen reads. A later change
// to 1080 by 2520 at 5 s writes "# screen 1080x2520" and then "5.0000 screen 1080 2520".
void ReplayRecorder::BeginFrame(double frameTime, int screenW, int screenH) {
    time_ = frameTime;
    if (!file_ || (screenW == screenW_ && screenH == screenH_)) return;
    // Touches hold for the screen size they were made at.
    failed_ |= std::fprintf(file_, "# screen %dx%d\n", screenW, screenH) < 0;
    // A resize during the run is an input of its own: the replay changes the size at the same frame.
    if (screenW_ > 0) {
        ReplayEvent e;
        e.time = frameTime;
        e.kind = ReplayEvent::Kind::Screen;
        e.pos = {float(screenW), float(screenH)};
        failed_ |= std::fprintf(file_, "%s\n", Replay::Format(e).c_str()) < 0;
    }
    std::fflush(file_);
    screenW_ = screenW;
    screenH_ = screenH;
}

void ReplayRecorder::Write(const ReplayEvent& e) {
    if (!file_) return;
    std::string line = Replay::Format(e) + "\n";
    failed_ |= std::fwrite(line.data(), 1, line.size(), file_) != line.size();
    std::fflush(file_);  // a run that is killed keeps what was played
}

void ReplayRecorder::Click(const std::string& path) {
    ReplayEvent e;
    e.time = time_;
    e.kind = ReplayEvent::Kind::Click;
    e.name = path;
    Write(e);
}

// OnPointer uses this too, so a control held by the mouse gives the same lines as one reported
// from outside.
void ReplayRecorder::Control(const std::string& name, bool down) {
    ReplayEvent e;
    e.time = time_;
    e.kind = down ? ReplayEvent::Kind::ControlDown : ReplayEvent::Kind::ControlUp;
    e.name = name;
    Write(e);
}

void ReplayRecorder::OnKey(Key k, bool down) {
    ReplayEvent e;
    e.time = time_;
    e.kind = down ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
    e.key = k;
    Write(e);
}

// A finger goes straight to the range check at the end. The mouse carries state between calls:
// mouseControl_ names the control it holds, and mouseDown_ says that its press is being recorded
// as a touch.
void ReplayRecorder::OnPointer(const PointerEvent& p) {
    ReplayEvent e;
    e.time = time_;
    e.pos = p.position;
    e.finger = p.id;
    if (p.id == Input::kMouse) {
        // The left button is a finger; hovering and the other buttons are not recorded.
        if (p.button != 0 && p.phase != PointerPhase::Move) return;
        // While a control is held, moves over it write nothing; releasing the button or leaving
        // the control writes its "up" line. A mouse that left the control with the button still
        // down does not start a touch: that takes a new Down.
        if (!mouseControl_.empty()) {
            if (p.phase == PointerPhase::Up || controlAt_(p.position) != mouseControl_) {
                Control(mouseControl_, false);
                mouseControl_.clear();
            }
            return;
        }
        if (p.phase == PointerPhase::Down) {
            if (controlAt_) mouseControl_ = controlAt_(p.position);
            if (!mouseControl_.empty()) {
                Control(mouseControl_, true);
                return;
            }
            // The press hit no control, so it stays a touch until its release, even if it later
            // crosses a control.
            mouseDown_ = true;
        } else if (!mouseDown_) {
            return;
        } else if (p.phase == PointerPhase::Up) {
            // Only the flag is cleared; the event goes on below, so that the touch gets its "up"
            // line.
            mouseDown_ = false;
        }
        e.finger = 0;
    }
    // Parse accepts fingers 0 to 9 only, and a line with any other would make the whole file fail
    // to load.
    if (e.finger < 0 || e.finger > 9) return;
    using K = ReplayEvent::Kind;
    e.kind = p.phase == PointerPhase::Down ? K::TouchDown : p.phase == PointerPhase::Move ? K::TouchMove : K::TouchUp;
    Write(e);
}

// Buffered data may reach the disk only in fclose, so its result counts as a write too. Calling
// again without an open file repeats the last result.
bool ReplayRecorder::Close() {
    if (!file_) return !failed_;
    failed_ |= std::fclose(file_) != 0;
    file_ = nullptr;
    return !failed_;
}

void ReplayPlayer::Apply(double now, const ReplayHandlers& h) {
    // Game time advances in whole frames; a small tolerance keeps "1.0" on the frame at 1.0 s.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        // next_ steps on before the event runs, so a click or control that finds no target is
        // logged once and not tried again on the next frame.
        const ReplayEvent& e = events_[next_++];
        using K = ReplayEvent::Kind;
        switch (e.kind) {
            case K::KeyDown: Input::SetKey(e.key, true); break;
            case K::KeyUp: Input::SetKey(e.key, false); break;
            case K::TouchDown: Input::Pointer({e.finger, PointerPhase::Down, e.pos}); break;
            case K::TouchMove: Input::Pointer({e.finger, PointerPhase::Move, e.pos}); break;
            case K::TouchUp: Input::Pointer({e.finger, PointerPhase::Up, e.pos}); break;
            case K::Click:
                if (!h.click || !h.click(e.name)) Log::Error("replay line " + std::to_string(e.line) + ": no clickable button at \"" + e.name + "\"");
                break;
            case K::ControlDown:
            case K::ControlUp:
                if (!h.control || !h.control(e.name, e.kind == K::ControlDown))
                    Log::Error("replay line " + std::to_string(e.line) + ": control \"" + e.name + "\" is not on screen");
                break;
            case K::Screen:
                // Sizes that come from Parse are whole numbers up to 16384, which a float holds
                // exactly.
                Services::Get().screenWidth = int(e.pos.x);
                Services::Get().screenHeight = int(e.pos.y);
                break;
        }
    }
}


// Works in one pass over the events in script order. A down opens a press and draws its shift,
// moves wait in that press, and the matching up draws its own shift and then places the moves
// between the two new ends. New times go to a separate list, since the original ones are still
// needed for the proportions.
void Replay::Jitter(std::vector<ReplayEvent>& events, uint64_t seed, double spread) {
    using K = ReplayEvent::Kind;
    // Draws are taken in script order, so adding or removing an event also changes the shifts of
    // those after it.
    Random rnd(seed);
    auto shift = [&] { return double(rnd.Range(-1.0f, 1.0f)) * spread; };
    struct Open {
        size_t down;
        double shift;
        std::vector<size_t> moves;
    };
    std::map<std::tuple<int, int, std::string>, Open> open;  // kind of press, key or finger, control name
    std::vector<double> times(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const ReplayEvent& e = events[i];
        std::tuple<int, int, std::string> id;
        bool down = false, up = false, move = false;
        switch (e.kind) {
            // The shared code below sets `up` to the opposite of `down`, so a KeyDown that falls
            // through does not count as an up.
            case K::KeyDown: down = true; [[fallthrough]];
            case K::KeyUp: id = {0, int(e.key), {}}; up = !down; break;
            case K::ControlDown: down = true; [[fallthrough]];
            case K::ControlUp: id = {1, 0, e.name}; up = !down; break;
            case K::TouchDown: down = true; id = {2, e.finger, {}}; break;
            case K::TouchMove: move = true; id = {2, e.finger, {}}; break;
            case K::TouchUp: up = true; id = {2, e.finger, {}}; break;
            case K::Click:
            case K::Screen: break;
        }
        // Click and Screen leave the id at its default, which could equal that of a key with value
        // 0. It does no harm, because the result is used only for a move or an up.
        auto it = open.find(id);
        // A move without an open press is not held back; it gets a shift of its own below.
        if (move && it != open.end()) {
            it->second.moves.push_back(i);
            continue;
        }
        const double s = shift();
        times[i] = e.time + s;
        if (down) {
            open[id] = {i, s, {}};
        } else if (up && it != open.end()) {
            const Open& o = it->second;
            const double t0 = events[o.down].time, t1 = e.time, start = times[o.down];
            // Keeps the up behind its down. A press from 1.00 to 1.10 with shifts +0.08 and -0.08
            // would end at 1.02, before its new start at 1.08; the minimum length of 0.05 puts the
            // end at 1.13.
            times[i] = std::max(times[i], start + std::min(t1 - t0, kShortestPress));
            // A press from 2.0 to 2.2 that now runs from 2.05 to 2.15 has its move at 2.1 placed
            // at 2.05 + 0.1 * 0.1 / 0.2 = 2.10. A press without length puts its moves at the start
            // instead of dividing by zero.
            for (size_t m : o.moves) times[m] = t1 > t0 ? start + (events[m].time - t0) * (times[i] - start) / (t1 - t0) : start;
            open.erase(it);
        }
    }
    // A press never let go moves as a whole.
    for (auto& [id, o] : open)
        for (size_t m : o.moves) times[m] = events[m].time + o.shift;
    // Early events may have been shifted below zero. Several can end up at the same time through
    // this, and the stable sort then keeps them in script order, a down before its up.
    for (size_t i = 0; i < events.size(); ++i) events[i].time = std::max(0.0, times[i]);
    std::stable_sort(events.begin(), events.end(), [](const ReplayEvent& a, const ReplayEvent& b) { return a.time < b.time; });
}
}  // namespace eng
