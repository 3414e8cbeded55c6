#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/Host.h"
#endif

namespace eng {

#ifndef __EMSCRIPTEN__

bool RunFrames(double frameSeconds, std::function<bool()> paced, std::function<bool()> frame, std::function<int()> done) {
    auto next = std::chrono::steady_clock::now();
    while (frame()) {
        if (!paced()) {
            next = std::chrono::steady_clock::now();
            continue;
        }
        next += std::chrono::microseconds(int64_t(frameSeconds * 1e6));
        auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else next = now;  // late: no catching up, the game time stays the frame count
    }
    done();
    return true;
}

#else

namespace {
struct BrowserFrames {
    double frameMs = 1000.0 / 30.0;
    double next = -1;
    std::function<bool()> frame;
    std::function<int()> done;
};

// Animation frames come at the display's rate (60 Hz and more); a game frame runs on the first one at
// or after its time, so a 60 Hz display runs every second one.
void OnAnimationFrame(void* arg) {
    auto* f = static_cast<BrowserFrames*>(arg);
    const double now = emscripten_get_now();
    if (f->next < 0) f->next = now;
    if (now + 2.0 < f->next) return;
    f->next += f->frameMs;
    if (f->next < now) f->next = now;  // a hidden tab or a long frame: no catching up
    const bool more = f->frame();
    // The time the frame took, for the page's performance figures (count, total and longest), and when
    // the first frame was on screen (milliseconds since the page began loading).
    EM_ASM({
        if (!Module.tarvoFirstFrameAt) Module.tarvoFirstFrameAt = performance.now();
        var s = Module.tarvoFrameStats || (Module.tarvoFrameStats = {count: 0, totalMs: 0, maxMs: 0});
        s.count++;
        s.totalMs += $0;
        if ($0 > s.maxMs) s.maxMs = $0;
    }, emscripten_get_now() - now);
    HostAfterFrame();
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = f->done();
    HostAfterFrame();
    HostEnded(code);
    delete f;
}
}  // namespace

bool RunFrames(double frameSeconds, std::function<bool()> /*paced*/, std::function<bool()> frame, std::function<int()> done) {
    auto* f = new BrowserFrames;
    f->frameMs = frameSeconds * 1000.0;
    f->frame = std::move(frame);
    f->done = std::move(done);
    emscripten_set_main_loop_arg(OnAnimationFrame, f, 0, 0);
    return false;
}

#endif

}  // namespace eng
