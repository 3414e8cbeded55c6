/*
 * Lets a coroutine tell its scheduler what it waits for. Each co_await stores a wait kind in the
 * promise and suspends; whoever holds the handle reads it and decides when to resume. Routine owns
 * the coroutine frame until Release hands it over.
 */
#pragma once
// Waiting routines written as C++ coroutines:
//   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.5); } }
//   StartCoroutine(Blink());
#include <coroutine>
#include <utility>

namespace eng {

enum class WaitKind { None, Seconds, Frame, EndOfFrame, Until };

struct WaitSeconds { double seconds; };
struct WaitFrame {};
struct WaitEndOfFrame {};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body does not start on creation; it first runs when the handle is resumed.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame valid for done(), so the owner must destroy
        // it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Rethrows to the code that resumed the coroutine.
        void unhandled_exception() { throw; }
        std::suspend_always await_transform(WaitSeconds w) {
            wait = WaitKind::Seconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitFrame) {
            wait = WaitKind::Frame;
            return {};
        }
        std::suspend_always await_transform(WaitEndOfFrame) {
            wait = WaitKind::EndOfFrame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    // The caller must destroy the returned handle, since this object forgets it.
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

}  // namespace eng
