#pragma once
// Fits the main orthographic camera to the screen's shape (wide screens see 5 units above and below
// the centre, squarer ones up to 9) at start-up and whenever the screen changes size or turns, and
// answers where the screen's edges lie.
#include "engine/core/Math.h"
#include "engine/render/ScreenWatch.h"
#include "foundation/Singleton.h"
#include "shell/Enums.h"

namespace eng {
class Camera;
}

class GameCamera : public Singleton<GameCamera> {
public:
    GameOrientation gameOrientation = GameOrientation::Landscape;
    eng::Ref<eng::Camera> curCamera;    // empty: the camera on this object, else the main camera
    eng::Ref<eng::Camera> lightCamera;  // not used here
    float width = 0, height = 0;        // screen pixels of the last fit
    float rate = 0;                     // long side over short side, as the orientation reads it
    float sizeMin = 5;                  // the widest screens
    float sizeMax = 9;                  // the squarest screens
    float rateMin = 1.334f;
    float rateMax = 1.77f;
    eng::Vec3 leftCenterPos, rightCenterPos, topCenterPos, bottomCenterPos;
    float cameraSize = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetCameraSize();
    void SetLeftRightPos();
    float CameraSize() const { return cameraSize; }
    // World coordinates of the screen's edge midpoints, from the camera's current placement.
    float BorderLeftX();
    float BorderRightX();
    float BorderTopY();
    float BorderBottomY();
    eng::Vec3 GetLeftCenterPos();

    // The orthographic size for an aspect ratio.
    float SizeForRate(float r) const;

private:
    eng::Camera* Cam();
    eng::ScreenWatch screen_;
    eng::Vec3 ScreenPoint(float x, float y);
};
