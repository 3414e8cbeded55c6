/*
 * Parses a replay script and checks the result in one of two ways. A refused script must leave the
 * output untouched and give messages with valid line numbers; an accepted one must hold ordered
 * events within their limits, which are then played through a ReplayPlayer with counting handlers.
 * The input state is shared by the process, so it is reset before and after playing.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Replay.h"
#include "engine/input/Input.h"
#include "fuzz/harness/Harness.h"

namespace fuzzh {

ReplayOutcome RunReplayInput(std::string_view text) {
    ReplayOutcome out;
    const std::vector<std::string> controls = {"left", "right", "jump"};
    // The highest line number a message or event may carry: "a\nb" has 2 lines, an empty text 1.
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    std::vector<eng::ReplayEvent> events(1);  // a sentinel: a refused script leaves the output alone
    events[0].line = -7;
    out.ok = eng::Replay::Parse(text, "fuzz.replay", controls, events, out.errors);
    auto fail = [&](std::string why) {
        if (out.problem.empty()) out.problem = std::move(why);
    };
    if (out.ok != out.errors.empty()) fail("the result does not match the messages");
    if (!out.ok) {
        if (events.size() != 1 || events[0].line != -7) fail("a refused script changed the output");
        for (auto& e : out.errors) {
            // "fuzz.replay:LINE: why"
            const std::string head = "fuzz.replay:";
            size_t colon = e.find(':', head.size());
            // In "fuzz.replay:3: why" the head is 12 characters, the next colon is at 13, and atoi
            // reads 3 and stops there. A missing head or colon gives 0, which ends the next test
            // before colon is used as an index.
            int line = e.rfind(head, 0) == 0 && colon != std::string::npos ? std::atoi(e.c_str() + head.size()) : 0;
            if (line < 1 || line > lines || colon + 2 > e.size() || e[colon + 1] != ' ') fail("message without a valid line number: " + e);
        }
        return out;
    }
    // Taken now because the events are moved into the player further down.
    out.events = events.size();
    double last = 0;
    int lastLine = 0;
    using K = eng::ReplayEvent::Kind;
    for (auto& e : events) {
        // Times may repeat but not fall, and last starts at 0, which rules out negative ones. Line
        // numbers must rise strictly, so a line yields at most one event.
        if (!std::isfinite(e.time) || e.time < last) fail("event times go backwards or are not finite");
        if (e.line <= lastLine || e.line > lines) fail("event line numbers are out of order");
        last = e.time;
        lastLine = e.line;
        switch (e.kind) {
            case K::KeyDown:
            case K::KeyUp:
                if (e.key == eng::Key::None || size_t(e.key) >= size_t(eng::Key::Count)) fail("key event without a key");
                break;
            case K::TouchDown:
            case K::TouchMove:
            case K::TouchUp:
                if (e.finger < 0 || e.finger > 9 || !std::isfinite(e.pos.x) || !std::isfinite(e.pos.y)) fail("touch outside the limits");
                break;
            case K::Click:
                if (e.name.empty()) fail("click without a path");
                break;
            case K::ControlDown:
            case K::ControlUp:
                if (std::find(controls.begin(), controls.end(), e.name) == controls.end()) fail("unknown control accepted");
                break;
            case K::Screen:
                // Phrased as the allowed range so that a NaN size fails.
                if (!(e.pos.x >= 16 && e.pos.x <= 16384 && e.pos.y >= 16 && e.pos.y <= 16384)) fail("screen size outside the limits");
                break;
        }
    }
    // Play it: every event reaches the input state or a handler exactly once.
    eng::Input::Reset();
    size_t handled = 0;
    eng::ReplayHandlers h;
    // Returns true to report the click as handled, after counting it.
    h.click = [&](const std::string&) { return ++handled, true; };
    h.control = [&](const std::string&, bool) { return ++handled, true; };
    size_t clicksAndControls = 0;
    for (auto& e : events) clicksAndControls += e.kind == K::Click || e.kind == K::ControlDown || e.kind == K::ControlUp;
    eng::ReplayPlayer player(std::move(events));
    for (int frame = 1; frame <= 4 && !player.done(); ++frame) {
        player.Apply(frame / 30.0, h);
        eng::Input::EndFrame();
    }
    // The four frames above reach only 4 / 30 s, about 0.13 s. This one step goes past the last
    // event, so a long script needs no more frames.
    player.Apply(player.lastTime() + 1, h);
    if (!player.done()) fail("events left after their time");
    // Comparing for equality finds events that were dropped as well as events delivered twice.
    if (handled != clicksAndControls) fail("handlers ran " + std::to_string(handled) + " times for " + std::to_string(clicksAndControls) + " events");
    eng::Input::Reset();
    return out;
}

}  // namespace fuzzh
