/*
 * Eases a camera toward a followed object in each physics step, keeps x between two limits and
 * adds a timed shake on top. Awake stores the component as the shared instance, so the static
 * getters return null before it has run. A locked object takes precedence over target in the
 * easing, while ForceToTarget jumps straight to target.
 */
#include "actors/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"

FollowCamera* FollowCamera::Get() { return instance_.get(); }

eng::Camera* FollowCamera::GetCamera() {
    FollowCamera* f = Get();
    return f ? f->cam.get() : nullptr;
}

void FollowCamera::Awake() {
    instance_ = this;
    cam = gameObject()->GetComponent<eng::Camera>();
}

void FollowCamera::Shake(float intensity, float duration) {
    shake_timer = duration;
    shake_intensity = intensity;
}

eng::Vec3 FollowCamera::GetTargetPos(eng::GameObject* obj) const {
    eng::Vec3 p = obj->transform()->position();
    // std::clamp needs its lower bound not to exceed the upper one, so the upper is raised when
    // the limits cross. With maxLeft 0 and minRight -2, x becomes 0.
    return {std::clamp(p.x + target_offset.x, maxLeft, std::max(maxLeft, minRight)), 0, p.z + target_offset.z};
}

void FollowCamera::ForceToTarget() {
    if (target) transform()->SetPosition(GetTargetPos(target.get()));
}

void FollowCamera::FixedUpdate() {
    eng::GameObject* followed = lock_target ? lock_target.get() : target.get();
    if (followed) {
        // Share of the remaining distance covered in one step: speed 3 and a step of 0.02 s give
        // 0.06, so a gap of 10 shrinks by 0.6. The cap at 1 prevents overshooting.
        float t = std::clamp(float(eng::Time::fixedDeltaTime()) * camera_speed, 0.0f, 1.0f);
        eng::Vec3 cur = transform()->position();
        eng::Vec3 fp = followed->transform()->position();
        float x = cur.x + (fp.x + target_offset.x - cur.x) * t;
        if (x < maxLeft) x = maxLeft;
        else if (x > minRight) x = minRight;
        float z = cur.z + (fp.z + target_offset.z - cur.z) * t;
        transform()->SetPosition({x, 0, z});
    }
    if (shake_timer > 0) {
        shake_timer -= eng::Time::deltaTime();
        float s = shake_timer;
        // The remaining time is the phase, giving 4 swings a second in x and 3.5 in y, each 0.02
        // wide before shake_intensity is applied.
        shake_vector = {std::cos(s * eng::kPi * 8) * 0.02f, std::sin(s * eng::kPi * 7) * 0.02f, 0};
        transform()->SetPosition(transform()->position() + shake_vector * shake_intensity);
    }
}

TARVO_REGISTER(RegisterFollowCamera) {
    eng::TypeBuilder<FollowCamera>("FollowCamera")
        .Doc("Follows the unit horizontally (easing per physics step) between maxLeft and minRight; y stays 0.")
        .Field("target", &FollowCamera::target)
        .Field("target_offset", &FollowCamera::target_offset)
        .Field("camera_speed", &FollowCamera::camera_speed)
        .Field("maxLeft", &FollowCamera::maxLeft)
        .Field("minRight", &FollowCamera::minRight)
        .Field("shake_intensity", &FollowCamera::shake_intensity)
        .Method<&FollowCamera::LockCameraOn>("LockCameraOn")
        .Method<&FollowCamera::UnlockCamera>("UnlockCamera")
        .Method<&FollowCamera::ForceToTarget>("ForceToTarget");
}
