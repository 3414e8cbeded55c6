#include "engine/render/Camera.h"
#include "engine/render/ScreenWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/input/ScreenToWorld.h"
#include "engine/platform/Services.h"
#include "engine/reflect/Register.h"

namespace eng {
namespace {
int g_overrideW = 0, g_overrideH = 0;
}

std::vector<Camera*>& Camera::list() {
    static std::vector<Camera*> l;
    return l;
}

void Camera::OnEnable() {
    auto& l = list();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    // Stage input converts through the main camera (the default view while there is none).
    StageView& v = StageView::Get();
    v.screenToWorld = [](Vec3 s) {
        Camera* c = Camera::main();
        return c ? c->ScreenToWorldPoint(s) : DefaultScreenToWorld(s);
    };
    v.worldToScreen = [](Vec3 w) {
        Camera* c = Camera::main();
        return c ? c->WorldToScreenPoint(w) : DefaultWorldToScreen(w);
    };
}

void Camera::OnDisable() {
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Camera::~Camera() { OnDisable(); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : list()) {
        if (!c->isActiveAndEnabled()) continue;
        const std::string& n = c->name();
        if (n == "Main Camera" || n == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::SetViewportOverride(int w, int h) {
    g_overrideW = w;
    g_overrideH = h;
}

bool ScreenWatch::Changed() {
    int w = Camera::ScreenWidth(), h = Camera::ScreenHeight();
    if (w == w_ && h == h_) return false;
    w_ = w;
    h_ = h;
    return true;
}

int Camera::ScreenWidth() { return g_overrideW > 0 ? g_overrideW : std::max(1, Services::Get().screenWidth); }
int Camera::ScreenHeight() { return g_overrideH > 0 ? g_overrideH : std::max(1, Services::Get().screenHeight); }
int Camera::pixelWidth() const { return ScreenWidth(); }
int Camera::pixelHeight() const { return ScreenHeight(); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
float Camera::pixelsPerUnit() const { return float(pixelHeight()) / (2.0f * std::max(1e-6f, orthographicSize)); }
float Camera::rotationZ() const { return transform()->eulerAngles().z; }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float k = pixelsPerUnit();
    float dx = (screen.x - pixelWidth() * 0.5f) / k, dy = (pixelHeight() * 0.5f - screen.y) / k;
    float r = rotationZ() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    Vec3 p = transform()->position();
    return {p.x + c * dx - s * dy, p.y + s * dx + c * dy, p.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 p = transform()->position();
    float dx = world.x - p.x, dy = world.y - p.y;
    float r = rotationZ() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    float lx = c * dx + s * dy, ly = -s * dx + c * dy;
    float k = pixelsPerUnit();
    return {pixelWidth() * 0.5f + lx * k, pixelHeight() * 0.5f - ly * k, world.z - p.z};
}

float Camera::ScreenAngleAround(Vec3 world, Vec2 screen) const {
    Vec3 o = WorldToScreenPoint(world);
    float deg = std::atan2(-(screen.y - o.y), screen.x - o.x) * kRad2Deg;
    if (deg <= -180.0f) deg += 360.0f;
    return deg;
}

TARVO_REGISTER(RegisterCamera) {
    TypeBuilder<Camera>("Camera")
        .Doc("Orthographic camera; the main camera draws the world.")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Method<&Camera::SetOrthographicSize>("SetOrthographicSize");
}

}  // namespace eng
