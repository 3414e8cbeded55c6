/*
 * Converts points between screen pixels and world units and tells whether a pointer is over the
 * UI. Each call goes to a hook in the shared StageView if one is set, else to a fixed default view
 * or a plain no.
 */
#include "engine/input/ScreenToWorld.h"

#include "engine/platform/Services.h"

namespace eng {
namespace {
constexpr float kDefaultSize = 5;  // half the view height in world units
constexpr float kDefaultCameraZ = -10;
}  // namespace

StageView& StageView::Get() {
    static StageView v;
    return v;
}

void StageView::Reset() { *this = StageView{}; }

// On an 800 x 600 screen one pixel is 10 / 600 units, so (400, 0, 0) becomes (0, 5, -10). Input z
// counts from the camera.
Vec3 DefaultScreenToWorld(Vec3 s) {
    const Services& sv = Services::Get();
    float w = float(sv.screenWidth), h = float(sv.screenHeight > 0 ? sv.screenHeight : 1);
    float unitsPerPixel = 2 * kDefaultSize / h;
    return {(s.x - w * 0.5f) * unitsPerPixel, (h * 0.5f - s.y) * unitsPerPixel, kDefaultCameraZ + s.z};
}

Vec3 DefaultWorldToScreen(Vec3 p) {
    const Services& sv = Services::Get();
    // A height of 0 or less becomes 1, as in the inverse above.
    float w = float(sv.screenWidth), h = float(sv.screenHeight > 0 ? sv.screenHeight : 1);
    float pixelsPerUnit = h / (2 * kDefaultSize);
    return {w * 0.5f + p.x * pixelsPerUnit, h * 0.5f - p.y * pixelsPerUnit, p.z - kDefaultCameraZ};
}

Vec3 ScreenToWorldPoint(Vec3 screen) {
    auto& f = StageView::Get().screenToWorld;
    return f ? f(screen) : DefaultScreenToWorld(screen);
}

Vec3 WorldToScreenPoint(Vec3 world) {
    auto& f = StageView::Get().worldToScreen;
    return f ? f(world) : DefaultWorldToScreen(world);
}

bool PointerOverUI(int pointerId) {
    auto& f = StageView::Get().pointerOverUI;
    return f && f(pointerId);
}

}  // namespace eng
