// Conversions between the game's math types and Bullet's, and the finiteness checks that guard
// them. Both use the same axes and quaternion convention, so the numbers carry over unchanged.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/engine/core/Math.h"

namespace outpost {

inline btVector3 toBullet(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 fromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat fromBullet(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBullet(Vec3 position, Quat rotation) {
  return btTransform(toBullet(rotation.normalized()), toBullet(position));
}
inline bool isFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool isFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace outpost
