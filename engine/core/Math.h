/*
 * Provides the value types for positions, rotations and colours, with their arithmetic inline.
 * Rotations are quaternions that the functions here expect to be of unit length and do not
 * renormalise. Euler angles are degrees at the interface and are converted to and from quaternions
 * out of line.
 */
#pragma once
// Small vector, quaternion and colour types used across the engine.
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed where a Vec3 is expected, with z set to 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    // Exact comparison per component, with no tolerance for rounding.
    constexpr bool operator==(const Vec3&) const = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Quat {
    // The defaults form the identity rotation.
    float x = 0, y = 0, z = 0, w = 1;
    // Euler angles in degrees, applied z, then x, then y (the usual game-engine convention).
    static Quat Euler(Vec3 deg);
    Vec3 ToEuler() const;  // degrees, each in [0, 360)
    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const;
    // The conjugate equals the inverse only for unit length; other lengths would leave a scale
    // factor behind.
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

// Inline: transforms are walked up their parents for every world pose.
inline Quat Quat::operator*(const Quat& o) const {
    // a * b applies b first and then a, so the order of the factors matters.
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

// Computes t = 2 (q x v) and returns v + w t + q x t, which avoids two full quaternion products.
// For 90 degrees about z, z and w are about 0.7071: (1, 0, 0) gives ty = 1.414, then x = 1 - 1 = 0
// and y = 1.
inline Vec3 Quat::Rotate(Vec3 v) const {
    // v' = q v q^-1, expanded
    float tx = 2 * (y * v.z - z * v.y);
    float ty = 2 * (z * v.x - x * v.z);
    float tz = 2 * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Adds all four channels, alpha included, without clamping, so results can exceed 1.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Equality within a squared distance of 1e-10, as colour comparisons in level logic expect.
    bool Approximately(const Color& o) const {
        // The squared limit means a distance below 0.00001 over all four channels together.
        float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// NaN fails both comparisons and is returned unchanged.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Angle normalised into [0, 360).
inline float Repeat360(float deg) {
    // fmod keeps the sign of its input: -450 gives -90, which the next step turns into 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must fold back to 0 to stay
    // in range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace eng
