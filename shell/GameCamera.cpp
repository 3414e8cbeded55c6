/*
 * Chooses an orthographic size from the screen's aspect ratio, gives it to the camera and derives
 * the world positions of the screen edges from it. SetCameraSize has to run before
 * SetLeftRightPos: it stores the pixel size and sets the zoom that the edge points are computed
 * from. Start does both once, Update again when the screen watcher reports a change.
 */
#include "shell/GameCamera.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"

using eng::Log;
using eng::Vec3;

namespace {
constexpr float kDepth = 10;  // distance in front of the camera of the edge points

std::string RateText(float r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(r));
    return buf;
}
}  // namespace

void GameCamera::Awake() { SetInstance(this); }

void GameCamera::Start() {
    // The answer is ignored, as the first fit is made in any case.
    screen_.Changed();
    SetCameraSize();
    SetLeftRightPos();
}

void GameCamera::Update() {
    if (!screen_.Changed()) return;
    SetCameraSize();
    SetLeftRightPos();
}

eng::Camera* GameCamera::Cam() {
    // A camera once found is kept in the field; while there is none the search is repeated, and
    // null is returned if it fails.
    if (!curCamera) {
        curCamera = gameObject()->GetComponent<eng::Camera>();
        if (!curCamera) curCamera = eng::Camera::main();
    }
    return curCamera.get();
}

// With the default limits a landscape 16:10 screen has r = 1.6: (1.6 - 1.334) / 0.436 is about
// 0.61, so the size is 9 - 0.61 * 4, about 6.56. 16:9 (1.778) gets 5 and 4:3 (1.333) gets 9. Equal
// rates never reach the division, since one of the two tests before it applies.
float GameCamera::SizeForRate(float r) const {
    if (gameOrientation == GameOrientation::Landscape) {
        if (r >= rateMax) return sizeMin;
        if (r < rateMin) return sizeMax;
        return sizeMax - (r - rateMin) / (rateMax - rateMin) * (sizeMax - sizeMin);
    }
    // Portrait: taller screens see more; between the two rates the size runs linearly.
    if (r >= rateMax) return sizeMax;
    if (r < rateMin) return sizeMin;
    return sizeMin + (r - rateMin) / (rateMax - rateMin) * (sizeMax - sizeMin);
}

void GameCamera::SetCameraSize() {
    width = float(eng::Camera::ScreenWidth());
    height = float(eng::Camera::ScreenHeight());
    rate = gameOrientation == GameOrientation::Portrait ? height / width : width / height;
    Log::Error(RateText(rate) + "  rate", false);
    if (gameOrientation == GameOrientation::Landscape) {
        if (rate >= rateMax) Log::Info("1");
        else if (rate < rateMin) Log::Info("2");
        else Log::Info("3 " + RateText(rate));
    }
    cameraSize = SizeForRate(rate);
    if (eng::Camera* c = Cam()) c->orthographicSize = cameraSize;
}

// Screen pixels have the origin at the top left: the top edge is y = 0.
Vec3 GameCamera::ScreenPoint(float x, float y) {
    eng::Camera* c = Cam();
    // Without a camera the edge points become the zero vector.
    return c ? c->ScreenToWorldPoint({x, y, kDepth}) : Vec3{};
}

void GameCamera::SetLeftRightPos() {
    // Called for the points they store; the returned coordinates are not needed here.
    BorderLeftX();
    BorderRightX();
    BorderTopY();
    BorderBottomY();
}

float GameCamera::BorderLeftX() {
    leftCenterPos = ScreenPoint(0, height / 2);
    return leftCenterPos.x;
}

float GameCamera::BorderRightX() {
    rightCenterPos = ScreenPoint(width, height / 2);
    return rightCenterPos.x;
}

float GameCamera::BorderTopY() {
    topCenterPos = ScreenPoint(width / 2, 0);
    return topCenterPos.y;
}

float GameCamera::BorderBottomY() {
    bottomCenterPos = ScreenPoint(width / 2, height);
    return bottomCenterPos.y;
}

Vec3 GameCamera::GetLeftCenterPos() {
    // Recomputes the point first, so that a camera moved since the last fit is taken into account.
    BorderLeftX();
    return leftCenterPos;
}

TARVO_REGISTER(RegisterGameCamera) {
    eng::TypeBuilder<GameCamera>("GameCamera")
        .Doc("Fits the main camera's size to the screen's shape; the screen edges in world units.")
        .Field("gameOrientation", &GameCamera::gameOrientation)
        .Field("curCamera", &GameCamera::curCamera)
        .Field("lightCamera", &GameCamera::lightCamera)
        .Field("sizeMin", &GameCamera::sizeMin)
        .Field("sizeMax", &GameCamera::sizeMax)
        .Field("rateMin", &GameCamera::rateMin)
        .Field("rateMax", &GameCamera::rateMax)
        .Method<&GameCamera::SetCameraSize>("SetCameraSize")
        .Method<&GameCamera::SetLeftRightPos>("SetLeftRightPos");
}
