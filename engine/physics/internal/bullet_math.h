/*
 * Copies vectors, quaternions and poses component by component between the engine's types and
 * Bullet's.
 */
#pragma once
// Conversions between our vectors and Bullet's. Internal to engine/physics.
#include <LinearMath/btTransform.h>

#include "engine/core/math.h"

namespace lc::physics_internal {

inline btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}
inline Vec3 ToVec3(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// Our quaternion is built with w first, whereas Bullet's constructor above takes it last.
inline Quat ToQuat(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace lc::physics_internal
