// The smoothing operations the game's motion is built from: clamped lerp, move-towards and the
// critically damped smooth-damp, for numbers and vectors. Rotation slerp lives in Math.h.
#pragma once

#include <limits>

#include "platform/engine/core/Math.h"

namespace outpost {

inline constexpr float kUnboundedSpeed = std::numeric_limits<float>::infinity();

// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
Vec2 lerp(Vec2 a, Vec2 b, float t);

// Moves current toward target by at most step, never past it.
float moveTowards(float current, float target, float step);
Vec3 moveTowards(Vec3 current, Vec3 target, float step);

// Critically damped ease toward target (the polynomial approximation of exp(-omega dt)).
// smoothTime is raised to at least 0.0001 s; velocity is the caller's running state. The result
// never passes the target it was given.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float dt);
// Per component.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt);

}  // namespace outpost
