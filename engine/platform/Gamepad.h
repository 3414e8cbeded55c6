#pragma once
// Game-controller state fed by the window front end (SDL's game controller API): buttons and axes
// per pad, plus the edges of this frame. The front end also maps the d-pad and left stick to the Left /
// Right / Up / Down keys, A to Space, B and Back to Escape, so controllers drive keyboard controls.
#include <cstdint>

namespace eng {

enum class PadButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class Gamepads {
public:
    static constexpr int kMaxPads = 4;
    static void SetConnected(int pad, bool connected);
    static bool connected(int pad);
    static int connectedCount();
    static void FeedButton(int pad, PadButton b, bool down);
    // -1..1 for sticks (y down positive, as SDL reports), 0..1 for triggers.
    static void FeedAxis(int pad, PadAxis a, float value);
    static bool GetButton(int pad, PadButton b);
    static bool GetButtonDown(int pad, PadButton b);
    static bool GetButtonUp(int pad, PadButton b);
    static float GetAxis(int pad, PadAxis a);
    static void EndFrame();
    static void Reset();
};

}  // namespace eng
