/*
 * Keeps the state of up to four controllers in one static table: the feeding calls write buttons
 * and axes, the getters read them, and press and release edges pile up until EndFrame clears them.
 * EndFrame therefore belongs after the frame's readers and before the next events are fed. The one
 * AppEvents object is defined here as well.
 */
#include "engine/platform/AppEvents.h"
#include "engine/platform/Gamepad.h"

#include <array>
#include <cstddef>

namespace eng {
using std::size_t;

AppEvents& AppEvents::Get() {
    static AppEvents e;
    return e;
}

namespace {
constexpr int kButtons = int(PadButton::Count), kAxes = int(PadAxis::Count);
struct Pad {
    bool connected = false;
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<float, kAxes> axes{};
};
std::array<Pad, Gamepads::kMaxPads>& pads() {
    static std::array<Pad, Gamepads::kMaxPads> p;
    return p;
}
bool Valid(int pad) { return pad >= 0 && pad < Gamepads::kMaxPads; }
}  // namespace

void Gamepads::SetConnected(int pad, bool c) {
    if (!Valid(pad)) return;
    // Unplugging wipes the whole pad, so a button held at that moment reads as released without an
    // up edge.
    if (!c) pads()[size_t(pad)] = Pad{};
    pads()[size_t(pad)].connected = c;
}
bool Gamepads::connected(int pad) { return Valid(pad) && pads()[size_t(pad)].connected; }
int Gamepads::connectedCount() {
    int n = 0;
    for (auto& p : pads()) n += p.connected;
    return n;
}
void Gamepads::FeedButton(int pad, PadButton b, bool isDown) {
    if (!Valid(pad) || int(b) >= kButtons) return;
    Pad& p = pads()[size_t(pad)];
    size_t i = size_t(b);
    // Only a change makes an edge. A press and release within one frame leave both down and up set
    // while held is false.
    if (p.held[i] == isDown) return;
    p.held[i] = isDown;
    (isDown ? p.down : p.up)[i] = true;
}
void Gamepads::FeedAxis(int pad, PadAxis a, float v) {
    if (Valid(pad) && int(a) < kAxes) pads()[size_t(pad)].axes[size_t(a)] = v;
}
bool Gamepads::GetButton(int pad, PadButton b) { return Valid(pad) && int(b) < kButtons && pads()[size_t(pad)].held[size_t(b)]; }
bool Gamepads::GetButtonDown(int pad, PadButton b) { return Valid(pad) && int(b) < kButtons && pads()[size_t(pad)].down[size_t(b)]; }
bool Gamepads::GetButtonUp(int pad, PadButton b) { return Valid(pad) && int(b) < kButtons && pads()[size_t(pad)].up[size_t(b)]; }
float Gamepads::GetAxis(int pad, PadAxis a) { return Valid(pad) && int(a) < kAxes ? pads()[size_t(pad)].axes[size_t(a)] : 0.0f; }
void Gamepads::EndFrame() {
    for (auto& p : pads()) {
        p.down.fill(false);
        p.up.fill(false);
    }
}
void Gamepads::Reset() { pads() = {}; }

}  // namespace eng
