/*
 * Provides one shared camera follower whose public fields set the target, the limits and the
 * easing. A lock replaces the target until UnlockCamera, after which the camera eases back.
 */
#pragma once
// Moves the game camera along with the unit: horizontal easing between two limits, lock, shake.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Camera;
}

class FollowCamera : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    eng::Vec3 target_offset;
    float camera_speed = 3;
    // Lowest and highest camera x, in that order. With both at 0 the camera stays at x 0.
    float maxLeft = 0, minRight = 0;
    eng::Ref<eng::Camera> cam;
    eng::Ref<eng::GameObject> lock_target;
    eng::Vec3 shake_vector;
    // Time left to shake; FixedUpdate counts it down and stops shaking at 0 or below.
    float shake_timer = 0;
    float shake_intensity = 1;

    static FollowCamera* Get();
    static eng::Camera* GetCamera();
    void Awake() override;
    void FixedUpdate() override;
    void LockCameraOn(eng::GameObject* obj) { lock_target = obj; }
    void UnlockCamera() { lock_target.Reset(); }
    void Shake(float intensity, float duration);
    eng::Vec3 GetTargetPos(eng::GameObject* obj) const;
    void ForceToTarget();

private:
    static inline eng::Ref<FollowCamera> instance_;
};
