#pragma once
// The frame: the world as the main camera sees it, then the overlay passes (the UI), onto a device.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class RenderDevice;
struct WorldView;

// Lines and shapes in world units for the debug overlay.
class DebugDraw {
public:
    DebugDraw(RenderDevice& dev, const WorldView& view) : dev_(dev), view_(view) {}
    void Line(Vec2 a, Vec2 b, Color c);
    void Box(Vec2 center, Vec2 size, float rotationDeg, Color c);
    void Circle(Vec2 center, float radius, Color c);
    void Point(Vec2 p, Color c);

private:
    RenderDevice& dev_;
    const WorldView& view_;
};

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    int worldQuads = 0;
    int width = 0, height = 0;
    uint64_t frame = 0;  // world frame drawn
};

class Renderer {
public:
    // Draws one frame (world, overlays, debug overlay) and flushes; does not present.
    // Returns false when the frame equals the one the device sent last: nothing was drawn, the output
    // still holds it (present only after true).
    static bool DrawFrame(RenderDevice& dev);
    static const RenderStats& lastStats();

    // Overlay passes run after the world in ascending order (the UI registers one).
    static void AddOverlayPass(int order, std::function<void(RenderDevice&)> pass);

    // Debug overlay (F3 in a window): collider outlines and contacts of the physics, plus extra drawers.
    static void AddDebugDrawer(std::function<void(DebugDraw&)> drawer);
    static void SetDebugOverlay(bool on);
    static bool debugOverlay();

    // World grid over the whole frame (F4 in a window, --grid): a line every unit, a stronger one every
    // kGridLabelEvery units labelled "x,y" where two cross, the axes in red. Zoomed far out, only the
    // stronger lines are drawn.
    static constexpr int kGridLabelEvery = 5;
    static void SetGrid(bool on);
    static bool grid();

    // Draws the current world into an off-screen w×h software surface and saves it as PNG.
    static bool RenderToPng(const std::string& file, int w, int h);
    // Reads what a device's renderer holds and saves it as PNG.
    static bool SaveDevicePng(RenderDevice& dev, const std::string& file);
};

}  // namespace eng
