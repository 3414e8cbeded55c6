#pragma once
// Orthographic 2D camera. Its transform gives the position and the z rotation; the orthographic size
// is half the view height in world units. Screen points are output pixels, origin top-left, y down;
// a screen point's z is the depth in front of the camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.53f, 0.81f, 0.92f, 1};
    int depth = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    // The camera named "Main Camera" (or "MainCamera") that is active and enabled, else the first
    // active enabled camera; nullptr when there is none.
    static Camera* main();

    void SetOrthographicSize(float s) { orthographicSize = s; }
    float GetOrthographicSize() const { return orthographicSize; }
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Output pixels per world unit.
    float pixelsPerUnit() const;
    float rotationZ() const;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Angle in degrees, in (-180, 180], of `screen` around the screen position of `world` (0 = right,
    // counter-clockwise on screen).
    float ScreenAngleAround(Vec3 world, Vec2 screen) const;

    // Overrides the pixel size (0: the screen size of the services); set while a frame is drawn.
    static void SetViewportOverride(int w, int h);
    // The output size in pixels: the override, else the services' screen size.
    static int ScreenWidth();
    static int ScreenHeight();

private:
    static std::vector<Camera*>& list();
};

}  // namespace eng
