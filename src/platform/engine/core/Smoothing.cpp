/*
 * Computes one step of motion toward a target per call. smoothDamp carries its state in the
 * caller's velocity, so the same variable must be passed each time; the other functions keep none.
 * The vector smoothDamp works per axis, so maxSpeed limits each axis and not the length of the
 * motion.
 */
#include "platform/engine/core/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace outpost {

float lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

float moveTowards(float current, float target, float step) {
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float step) {
  const Vec3 d = target - current;
  const float len = d.length();
  // The zero test matters for a negative step, where len <= step fails and d / len would divide by
  // zero.
  if (len <= step || len == 0) return target;
  return current + d / len * step;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;  // infinite when the speed is unbounded
  // Limits the pull: going from 0 to 100 with smoothTime 1 and maxSpeed 10, change is -10, so this
  // step aims at 10.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float wanted = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = wanted + (change + temp) * e;
  // Passing the target the caller gave would overshoot: stop on it instead.
  if ((target - current > 0) == (result > target)) {
    result = target;
    // Cleared too, so the next call doesn't start with leftover speed.
    velocity = 0;
  }
  return result;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt) {
  return {smoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, dt),
          smoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, dt),
          smoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, dt)};
}

}  // namespace outpost
