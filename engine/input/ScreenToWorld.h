#pragma once
// Screen <-> world conversion of the stage camera, and the UI's claim on pointers.
// The camera code and the UI event system install their functions here; until then an orthographic
// camera of half-height 5 centred on (0, 0) at z = -10, looking along +z, on the screen size of
// Services is assumed, and no pointer is over UI. Screen positions are pixels, origin top left, y down.
#include <functional>

#include "engine/core/Math.h"

namespace eng {

struct StageView {
    // screen.z (and the z of worldToScreen's result) is the distance in front of the camera.
    std::function<Vec3(Vec3 screen)> screenToWorld;
    std::function<Vec3(Vec3 world)> worldToScreen;
    // True when the pointer is over (or was pressed on) a UI element; the stage then ignores its press.
    std::function<bool(int pointerId)> pointerOverUI;

    static StageView& Get();
    // Back to the default camera and no UI.
    void Reset();
};

Vec3 ScreenToWorldPoint(Vec3 screen);
Vec3 WorldToScreenPoint(Vec3 world);
bool PointerOverUI(int pointerId);

// The default camera's conversions.
Vec3 DefaultScreenToWorld(Vec3 screen);
Vec3 DefaultWorldToScreen(Vec3 world);

}  // namespace eng
