#pragma once
// Game-controller state. The window front end opens controllers (SDL's game-controller API) and feeds
// their buttons and axes here; game code polls the mapped controls through Input:
//   Input::GetAxisHorizontal()  d-pad left/right, else the left stick's x beyond the dead zone (-1..1)
//   Input::GetAxisVertical()    d-pad up/down, else the left stick's y, up positive
//   Input::GetButton/GetButtonDown/GetButtonUp("Jump")   the south face button (release = short hop)
//   Input::GetButton/GetButtonDown/GetButtonUp("Pause")  the start button
// The keyboard and the on-screen buttons are separate sources and stay usable at the same time.
#include <cstdint>

namespace eng {

// SDL's game-controller button and axis numbering.
enum class PadButton : uint8_t {
    South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class GameController {
public:
    static constexpr float kDeadZone = 0.25f;
    static constexpr int kMaxControllers = 4;

    // Front-end side; `id` is the controller's instance id. Disconnecting releases its buttons.
    static void Connect(int id);
    static void Disconnect(int id);
    static void SetButton(int id, PadButton b, bool down);
    // -1..1 for sticks (y down positive, as SDL reports), 0..1 for triggers.
    static void SetAxis(int id, PadAxis a, float value);
    // SDL's raw axis value (-32768..32767).
    static void SetAxisRaw(int id, PadAxis a, int value) { SetAxis(id, a, value / (value < 0 ? 32768.0f : 32767.0f)); }
    static int connectedCount();

    // Any connected controller.
    static bool GetButton(PadButton b);
    static bool GetButtonDown(PadButton b);
    static bool GetButtonUp(PadButton b);
    // The first controller whose stick is outside the dead zone; rescaled to 0 at its edge.
    static float GetAxis(PadAxis a);

    // Called by Input::EndFrame and Input::Reset.
    static void EndFrame();
    static void Reset();
};

}  // namespace eng
