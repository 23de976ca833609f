#pragma once
// The maths vocabulary of the game: GLM vectors and quaternions with the world's conventions.
// World axes: +X right, +Y up, +Z forward. Euler angles are degrees applied Z, then X, then Y
// (roll, pitch, yaw); a positive pitch looks down, a positive yaw turns right.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);  // each angle in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity
// for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Unsigned angle in degrees between two directions (0 when either is zero).
float Angle(const Vec3& a, const Vec3& b);
// Signed angle in degrees from `from` to `to` around `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
// The shortest difference between two angles in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
float Magnitude(const Vec3& v);
Vec3 Normalized(const Vec3& v);  // zero stays zero
inline Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}  // on the ground plane

}  // namespace lc
