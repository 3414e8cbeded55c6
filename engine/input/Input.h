#pragma once
// Keyboard and pointer state for the current frame. The window front end, replays and tests feed it;
// game code polls it. Screen positions are pixels with the origin at the top left.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class Key : uint8_t {
    None, Left, Right, Up, Down, Space, Escape, Return, Backspace, Tab, AC_Back,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
    int id;  // kMouse for the mouse, the finger number otherwise
    PointerPhase phase;
    Vec2 position;
    int button = 0;  // mouse button (0 left, 1 right)
};

struct Touch {
    int fingerId;
    Vec2 position;
    Vec2 startPosition;
};

// Sees every key and pointer event as it is fed in, before the state changes (the replay recorder).
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnKey(Key k, bool down) = 0;
    virtual void OnPointer(const PointerEvent& e) = 0;
};

class Input {
public:
    static constexpr int kMouse = -1;

    // Names as the SDL key names spell them ("Left", "Space", "A", "Return", "AC Back").
    static bool KeyFromName(std::string_view name, Key& out);
    static const char* KeyName(Key k);

    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static void SetKey(Key k, bool down);

    // Pointer events of this frame, in arrival order.
    static void Pointer(const PointerEvent& e);
    static const std::vector<PointerEvent>& events();
    static int touchCount();
    static const Touch& GetTouch(int i);
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static Vec2 mousePosition();
    // Mouse wheel notches turned this frame (positive: away from the player, "up"), at mousePosition().
    static void Wheel(float notches);
    static float wheelDelta();
    // The primary pointer: the mouse while a button is held, else the first finger still down.
    static bool primaryHeld();
    static Vec2 primaryPosition();

    // Pinned fingers: the desktop's way to hold several points with one mouse. Ctrl + left click pins
    // a finger at that point (a touch down that stays); Ctrl + left click within kPinRadius pixels of
    // a pinned finger lifts it again. They are ordinary touches (ids kFirstPin downwards), so stage
    // objects, UI buttons, gestures and the replay recorder see them as fingers.
    static constexpr int kFirstPin = 9;
    static constexpr int kMaxPins = 4;
    static constexpr float kPinRadius = 40;
    // Pins or lifts at a screen point; true when a finger was pinned, false when one was lifted (or
    // every pin id is taken by a finger, or input is held for a script).
    static bool TogglePin(Vec2 screen);
    static void LiftAllPins();
    // Screen positions of the pinned fingers, oldest first.
    static const std::vector<Vec2>& pinPositions();

    // Game-controller controls (engine/input/GameController.h): "Jump" (south button), "Pause" (start).
    static float GetAxisHorizontal();
    static float GetAxisVertical();
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // At most one listener; nullptr removes it. Reset() leaves it in place.
    static void SetListener(InputListener* l);

    // Input held for a script (a demonstration that plays a recorded input): while held, keys and
    // pointer presses fed from outside a ScriptInput scope change nothing, except the keys in `pass`
    // and the release of a pointer already down; the held-back pointer events of the frame are kept
    // in heldBackEvents(). Holding releases the keys then held (other than `pass`).
    static void HoldForScript(bool on, std::vector<Key> pass = {});
    static bool heldForScript();
    static const std::vector<PointerEvent>& heldBackEvents();
    // Feeds within its lifetime count as the script's own.
    class ScriptInput {
    public:
        ScriptInput();
        ~ScriptInput();
        ScriptInput(const ScriptInput&) = delete;
        ScriptInput& operator=(const ScriptInput&) = delete;
    };

    // Clears this frame's down/up edges and events; called after each frame.
    static void EndFrame();
    static void Reset();
};

}  // namespace eng
