/*
 * Keeps the state of up to kMaxControllers pads in one static array and answers polls over it.
 * Connect claims a slot, SetButton and SetAxis write into the slot with that id, and the getters
 * combine the pads. Button edges last until EndFrame clears them. The Input methods at the end
 * turn control names and the d-pad into these polls.
 */
#include "engine/input/GameController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/input/Input.h"

namespace eng {
namespace {
constexpr size_t kButtons = size_t(PadButton::Count);
constexpr size_t kAxes = size_t(PadAxis::Count);
struct Pad {
    int id = 0;
    bool used = false;
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<float, kAxes> axis{};
};
std::array<Pad, GameController::kMaxControllers>& pads() {
    static std::array<Pad, GameController::kMaxControllers> p;
    return p;
}
// A slot no longer in use keeps its old id, so the used flag has to be checked as well.
Pad* Find(int id) {
    for (Pad& p : pads())
        if (p.used && p.id == id) return &p;
    return nullptr;
}
// Rescales what lies beyond the dead zone to 0..1 and puts the sign back, so output starts at 0
// without a jump: 0.25 gives 0, 0.625 gives 0.375 / 0.75 = 0.5, and -1 gives -1.
float Shape(float v) {
    float a = std::fabs(v);
    if (!(a > GameController::kDeadZone)) return 0;
    return std::copysign(std::min(1.0f, (a - GameController::kDeadZone) / (1 - GameController::kDeadZone)), v);
}
bool PadFromName(std::string_view name, PadButton& out) {
    if (name == "Jump") out = PadButton::South;
    else if (name == "Pause") out = PadButton::Start;
    else return false;
    return true;
}
}  // namespace

// Connecting a known id keeps its state. With every slot taken the id is dropped, and later feeds
// for it do nothing because Find returns null.
void GameController::Connect(int id) {
    if (Find(id)) return;
    for (Pad& p : pads())
        if (!p.used) {
            p = Pad{};
            p.id = id;
            p.used = true;
            return;
        }
}

void GameController::Disconnect(int id) {
    Pad* p = Find(id);
    if (!p) return;
    // Must run while the slot is still marked used, since SetButton looks the pad up through Find.
    // Each held button gets its up edge here.
    for (size_t b = 0; b < kButtons; ++b) SetButton(id, PadButton(b), false);
    p->axis.fill(0);
    p->used = false;
}

void GameController::SetButton(int id, PadButton b, bool isDown) {
    Pad* p = Find(id);
    size_t i = size_t(b);
    // A repeated report of the same state makes no second edge.
    if (!p || i >= kButtons || p->held[i] == isDown) return;
    p->held[i] = isDown;
    (isDown ? p->down : p->up)[i] = true;
}

void GameController::SetAxis(int id, PadAxis a, float value) {
    Pad* p = Find(id);
    // NaN is refused here because clamp would let it through.
    if (!p || size_t(a) >= kAxes || !std::isfinite(value)) return;
    p->axis[size_t(a)] = std::clamp(value, -1.0f, 1.0f);
}

int GameController::connectedCount() {
    int n = 0;
    for (const Pad& p : pads()) n += p.used;
    return n;
}

bool GameController::GetButton(PadButton b) {
    for (const Pad& p : pads())
        if (p.used && p.held[size_t(b)]) return true;
    return false;
}

bool GameController::GetButtonDown(PadButton b) {
    for (const Pad& p : pads())
        if (p.used && p.down[size_t(b)]) return true;
    return false;
}

bool GameController::GetButtonUp(PadButton b) {
    for (const Pad& p : pads())
        if (p.up[size_t(b)]) return true;  // also the release of a controller just disconnected
    return false;
}

float GameController::GetAxis(PadAxis a) {
    for (const Pad& p : pads())
        if (p.used) {
            float v = Shape(p.axis[size_t(a)]);
            // Pads are tried in slot order; one at rest gives exactly 0 and lets the next answer.
            if (v != 0) return v;
        }
    return 0;
}

// Held buttons and axes carry over to the next frame.
void GameController::EndFrame() {
    for (Pad& p : pads()) {
        p.down.fill(false);
        p.up.fill(false);
    }
}

void GameController::Reset() { pads() = {}; }

// ---------------------------------------------------------------- mapped controls on Input

float Input::GetAxisHorizontal() {
    using G = GameController;
    // Left and right together give 1 - 1 = 0, which hands control to the stick.
    int d = int(G::GetButton(PadButton::DPadRight)) - int(G::GetButton(PadButton::DPadLeft));
    return d != 0 ? float(d) : G::GetAxis(PadAxis::LeftX);
}

float Input::GetAxisVertical() {
    using G = GameController;
    int d = int(G::GetButton(PadButton::DPadUp)) - int(G::GetButton(PadButton::DPadDown));
    // Negated because the stick reports down as positive.
    return d != 0 ? float(d) : -G::GetAxis(PadAxis::LeftY);
}

bool Input::GetButton(std::string_view name) {
    PadButton b;
    // b is set only when the name is known, so the && must keep this order.
    return PadFromName(name, b) && GameController::GetButton(b);
}

bool Input::GetButtonDown(std::string_view name) {
    PadButton b;
    return PadFromName(name, b) && GameController::GetButtonDown(b);
}

bool Input::GetButtonUp(std::string_view name) {
    PadButton b;
    return PadFromName(name, b) && GameController::GetButtonUp(b);
}

}  // namespace eng
