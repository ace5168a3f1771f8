// Vectors, quaternions and colours in the game's space: metres, y up, z forward, angles in degrees.
#pragma once

#include <algorithm>
#include <cmath>

namespace outpost {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Does not check for zero; normalized() tests the length before it divides.
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly, so results that are equal on paper may still differ by rounding.
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float lengthSquared() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    // Vectors no longer than 1e-8 become zero instead of being divided by almost nothing, so a
    // caller can test the result for zero, as lookRotation does.
    return l > 1e-8f ? *this / l : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
inline constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Operand order sets the sign: cross(up, forward) is right, which lookRotation relies on to build
// its axes.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}
inline constexpr Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// t is held to 0..1, so the result stays between the two points: t = 1.5 gives b.
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
// Angle between two directions in degrees, 0..180.
inline float angleBetween(Vec3 a, Vec3 b) {
  float d = std::sqrt(a.lengthSquared() * b.lengthSquared());
  if (d < 1e-15f) return 0;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(std::clamp(dot(a, b) / d, -1.0f, 1.0f)) * kRadToDeg;
}

// A rotation stored as the axis times sin(half angle) in x, y, z and cos(half angle) in w.
// Rotating a vector, using conjugate() as the inverse and slerp all expect unit length.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  // The axis may have any length but must not be zero. For 90 degrees about up, h is 45 degrees
  // and the result is about (0, 0.707, 0, 0.707).
  static Quat axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDegToRad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Euler angles in degrees: z (roll) first, then x (pitch, positive looks down), then y (yaw).
  static Quat euler(float xDeg, float yDeg, float zDeg) {
    // The right-hand factor acts first, so the product reads roll, pitch, yaw from right to left.
    // eulerAngles assumes this order and must change with it.
    return axisAngle(Vec3::up(), yDeg) * axisAngle(Vec3::right(), xDeg) *
           axisAngle(Vec3::forward(), zDeg);
  }
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  // The inverse of euler(): each angle in [0, 360).
  Vec3 eulerAngles() const;
  // A rotation whose forward axis is `forward` and whose up axis leans towards `up`.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat fromTo(Vec3 from, Vec3 to);
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates v without building a matrix. With 90 degrees about up, forward (0, 0, 1) gives t =
  // (1.414, 0, 0); t * w adds 1 to x and the last cross removes 1 from z, leaving right (1, 0, 0).
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  // Equals the inverse only for a unit quaternion; inverse() also divides by the squared length,
  // so it handles other lengths.
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat inverse() const {
    float n = x * x + y * y + z * z + w * w;
    return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : Quat{};
  }
  Quat normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    return n > 1e-12f ? Quat{x / n, y / n, z / n, w / n} : Quat{};
  }
  // q and -q turn a vector the same way yet compare unequal here; angleBetween treats them as the
  // same rotation.
  constexpr bool operator==(const Quat&) const = default;
};
inline constexpr float dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Angle between two rotations in degrees.
float angleBetween(Quat a, Quat b);
Quat slerp(Quat a, Quat b, float t);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
};

// Column-major 4x4 matrix for placement and projection.
struct Mat4 {
  // Starts as the identity. Row r of column c is m[c * 4 + r], so a translation sits in m[12] to
  // m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Mat4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // View matrix of a camera at `eye` with rotation `r` looking down its +z.
  static Mat4 view(Vec3 eye, Quat r);
  // a * b applies b first and then a, which is why Node puts the parent's matrix on the left.
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;
  Mat4 inverse() const;
};

}  // namespace outpost
