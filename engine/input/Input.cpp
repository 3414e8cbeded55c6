/*
 * Holds the keyboard, mouse, touch and pin state that game code polls. SetKey and Pointer tell the
 * listener first, then apply the script hold, and only then change the state, recording an edge
 * where a key or mouse button really changes. Pins are fed through Pointer as ordinary fingers.
 * EndFrame must follow each frame's polling, because edges, events and wheel movement pile up
 * until it clears them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/input/GameController.h"

namespace eng {
namespace {
constexpr size_t kKeys = size_t(Key::Count);
// The held values last across frames, while the down and up flags mark changes within one frame. A
// press and release in the same frame leaves both flags set and held false.
struct State {
    std::array<bool, kKeys> held{}, down{}, up{};
    std::vector<PointerEvent> events;
    std::vector<Touch> touches;
    bool mouseHeld[3]{}, mouseDown[3]{}, mouseUp[3]{};
    Vec2 mouse;
    float wheel = 0;
    // Runs parallel to pinPositions: the same index means the same pin, so both must be changed
    // together.
    std::vector<int> pins;  // finger ids of the pinned fingers, oldest first
    std::vector<Vec2> pinPositions;
};
State& st() {
    static State s;
    return s;
}
// Not owned. It sits outside State, which Reset replaces as a whole.
InputListener* gListener = nullptr;
struct Hold {
    bool on = false;
    // Number of live ScriptInput scopes, counted so that they can nest; above 0, feeds pass the
    // hold.
    int scriptDepth = 0;
    std::vector<Key> pass;
    std::vector<PointerEvent> heldBack;
};
Hold& hold() {
    static Hold h;
    return h;
}
// True when a fed key is to change nothing.
bool KeyHeldBack(Key k) {
    const Hold& h = hold();
    return h.on && h.scriptDepth == 0 && std::find(h.pass.begin(), h.pass.end(), k) == h.pass.end();
}
// Indexed by Key, so the order must match the enum and a new key needs its name at the same place.
const char* kNames[kKeys] = {"None", "Left", "Right", "Up", "Down", "Space", "Escape", "Return", "Backspace", "Tab", "AC Back",
                             "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                             "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                             "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
}  // namespace

bool Input::KeyFromName(std::string_view name, Key& out) {
    // Starts at 1 so that "None" is not accepted as a key name.
    for (size_t i = 1; i < kKeys; ++i)
        if (name == kNames[i]) {
            out = Key(i);
            return true;
        }
    // Letters may be given in lower case.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // Relies on A to Z being consecutive in Key: 'c' is A + 2, which is C.
        out = Key(size_t(Key::A) + size_t(name[0] - 'a'));
        return true;
    }
    return false;
}

const char* Input::KeyName(Key k) { return size_t(k) < kKeys ? kNames[size_t(k)] : "None"; }

bool Input::GetKey(Key k) { return st().held[size_t(k)]; }
bool Input::GetKeyDown(Key k) { return st().down[size_t(k)]; }
bool Input::GetKeyUp(Key k) { return st().up[size_t(k)]; }

void Input::SetListener(InputListener* l) { gListener = l; }

void Input::SetKey(Key k, bool isDown) {
    // The listener hears repeats and held-back keys too.
    if (gListener) gListener->OnKey(k, isDown);
    if (KeyHeldBack(k)) return;
    State& s = st();
    size_t i = size_t(k);
    // Refuses None and values out of range. A key repeat changes nothing, so GetKeyDown reports a
    // press once.
    if (i == 0 || i >= kKeys || s.held[i] == isDown) return;
    s.held[i] = isDown;
    (isDown ? s.down : s.up)[i] = true;
}

void Input::Pointer(const PointerEvent& e) {
    if (gListener) gListener->OnPointer(e);
    State& s = st();
    if (Hold& h = hold(); h.on && h.scriptDepth == 0) {
        bool downNow = e.id == kMouse ? s.mouseHeld[std::clamp(e.button, 0, 2)]
                                      : std::any_of(s.touches.begin(), s.touches.end(),
                                                    [&](const Touch& t) { return t.fingerId == e.id; });
        // The release of a pointer that is down still goes through during a hold; otherwise it
        // would stay down.
        if (e.phase != PointerPhase::Up || !downNow) {
            h.heldBack.push_back(e);
            return;
        }
    }
    // Recorded even if the event changes no button or touch below.
    s.events.push_back(e);
    if (e.id == kMouse) {
        s.mouse = e.position;
        // Button numbers above 2 count as button 2, keeping the index inside the arrays.
        int b = std::clamp(e.button, 0, 2);
        if (e.phase == PointerPhase::Down && !s.mouseHeld[b]) {
            s.mouseHeld[b] = true;
            s.mouseDown[b] = true;
        } else if (e.phase == PointerPhase::Up && s.mouseHeld[b]) {
            s.mouseHeld[b] = false;
            s.mouseUp[b] = true;
        }
        return;
    }
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    if (e.phase == PointerPhase::Down) {
        // A second Down for a finger already known only moves it; its start position stays.
        if (it == s.touches.end()) s.touches.push_back({e.id, e.position, e.position});
        else it->position = e.position;
    } else if (it != s.touches.end()) {
        if (e.phase == PointerPhase::Move) it->position = e.position;
        else s.touches.erase(it);
    }
    // Whoever sends the release, the pin with that id goes too. TogglePin relies on this to unpin.
    if (e.phase == PointerPhase::Up)
        for (size_t i = 0; i < s.pins.size(); ++i)
            if (s.pins[i] == e.id) {
                s.pins.erase(s.pins.begin() + std::ptrdiff_t(i));
                s.pinPositions.erase(s.pinPositions.begin() + std::ptrdiff_t(i));
                break;
            }
}

const std::vector<PointerEvent>& Input::events() { return st().events; }
int Input::touchCount() { return int(st().touches.size()); }
// at() throws std::out_of_range for a bad index, so check touchCount() first.
const Touch& Input::GetTouch(int i) { return st().touches.at(size_t(i)); }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && st().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && st().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && st().mouseUp[b]; }
Vec2 Input::mousePosition() { return st().mouse; }

void Input::Wheel(float notches) {
    // Wheel movement during a hold is discarded, not kept like the pointer events.
    if (hold().on && hold().scriptDepth == 0) return;
    st().wheel += notches;
}

float Input::wheelDelta() { return st().wheel; }

bool Input::primaryHeld() { return st().mouseHeld[0] || !st().touches.empty(); }

Vec2 Input::primaryPosition() {
    State& s = st();
    // With no finger down this is the last mouse position, even when no button is held.
    if (s.mouseHeld[0] || s.touches.empty()) return s.mouse;
    return s.touches.front().position;
}

bool Input::TogglePin(Vec2 screen) {
    State& s = st();
    for (size_t i = 0; i < s.pins.size(); ++i) {
        Vec2 d = s.pinPositions[i] - screen;
        // The edge of the circle counts as inside: an offset of (24, 32) gives 576 + 1024 = 1600 =
        // 40 * 40 and lifts the pin.
        if (d.x * d.x + d.y * d.y > kPinRadius * kPinRadius) continue;
        Pointer({s.pins[i], PointerPhase::Up, s.pinPositions[i]});  // the release unpins it
        return false;
    }
    // Tries ids 9, 8, 7 and 6 in turn, skipping those in use by a finger.
    for (int id = kFirstPin; id > kFirstPin - kMaxPins; --id) {
        bool used = std::any_of(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
        if (used) continue;
        Pointer({id, PointerPhase::Down, screen});
        // Input held for a script keeps the press back: then nothing is pinned.
        if (std::none_of(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == id; })) return false;
        s.pins.push_back(id);
        s.pinPositions.push_back(screen);
        return true;
    }
    return false;
}

// Toggling at the first pin's own position has distance 0, so it lifts that pin and the list
// shrinks each time round.
void Input::LiftAllPins() {
    while (!st().pins.empty()) TogglePin(st().pinPositions.front());
}

const std::vector<Vec2>& Input::pinPositions() { return st().pinPositions; }

// Held keys, buttons, touches, pins and the mouse position survive into the next frame.
void Input::EndFrame() {
    State& s = st();
    s.down.fill(false);
    s.up.fill(false);
    for (int b = 0; b < 3; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
    s.events.clear();
    s.wheel = 0;
    hold().heldBack.clear();
    GameController::EndFrame();
}

void Input::HoldForScript(bool on, std::vector<Key> pass) {
    Hold& h = hold();
    h.pass = std::move(pass);
    h.on = on;
    // Ending the hold doesn't press the released keys again; each needs a new SetKey with down
    // true.
    if (!on) return;
    State& s = st();
    // Written straight into the state, so the listener isn't told. The up edge lets game code see
    // the release; pointers are left down until their own release arrives.
    for (size_t i = 1; i < kKeys; ++i)
        if (s.held[i] && std::find(h.pass.begin(), h.pass.end(), Key(i)) == h.pass.end()) {
            s.held[i] = false;
            s.up[i] = true;
        }
}

bool Input::heldForScript() { return hold().on; }
const std::vector<PointerEvent>& Input::heldBackEvents() { return hold().heldBack; }
Input::ScriptInput::ScriptInput() { ++hold().scriptDepth; }
Input::ScriptInput::~ScriptInput() { --hold().scriptDepth; }

// Also ends a hold and zeroes the scope count, so call it outside any ScriptInput scope to keep
// the count balanced.
void Input::Reset() {
    hold() = Hold{};
    st() = State{};
    GameController::Reset();
}

}  // namespace eng
