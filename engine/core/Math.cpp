#include "engine/core/Math.h"

namespace eng {

Quat Quat::Euler(Vec3 deg) {
    // q = qy * qx * qz  (z applied first)
    float hx = deg.x * kDeg2Rad * 0.5f, hy = deg.y * kDeg2Rad * 0.5f, hz = deg.z * kDeg2Rad * 0.5f;
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): rotation matrix of y*x*z order.
    float sinx = 2 * (w * x - y * z);
    Vec3 e;
    if (sinx > 0.99999f || sinx < -0.99999f) {
        e.x = std::copysign(90.0f, sinx);
        e.y = std::atan2(2 * (w * y - x * z), 1 - 2 * (y * y + z * z)) * kRad2Deg;
        e.z = 0;
        // gimbal lock: fold z into y
        e.y = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kRad2Deg;
    } else {
        e.x = std::asin(sinx) * kRad2Deg;
        e.y = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRad2Deg;
        e.z = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRad2Deg;
    }
    return {Repeat360(e.x), Repeat360(e.y), Repeat360(e.z)};
}

}  // namespace eng
