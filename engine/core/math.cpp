/*
 * Rotation, angle and stepping helpers on top of glm, with angles in degrees at the interface and
 * radians only inside. Most of the extra lines keep rounding or degenerate input, such as zero
 * vectors and parallel directions, from turning into NaN.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace lc {

// The axis may have any length except zero, which cannot be normalized.
Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat QuatFromEuler(const Vec3& d) {
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  // EulerFromQuat relies on this order.
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -90 becomes 270. A tiny negative value can round to
  // exactly 360 after the addition, which the next line turns into 0.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 EulerFromQuat(const Quat& q) {
  // Inverse of Y * X * Z: read the rotated basis vectors.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);  // forward.y = -sin(pitch)
  const float pitch = std::asin(sinPitch);
  float yaw, roll;
  // Both atan2 pairs share the factor cos(pitch), which cancels until it nears zero. Beyond about
  // 89.2 degrees of pitch, yaw and roll turn about nearly the same axis, so roll is set to 0 and
  // yaw takes the whole turn.
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // `up` is zero or parallel to the view direction, so another reference is chosen that can't be
  // parallel to it.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float a = Angle(from, to);
  // The cross product's side of `axis` gives the sign: z to x about y is +90, x to z is -90.
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  // Landing exactly on the target prevents overshoot; the second test avoids dividing by zero.
  if (len <= maxDelta || len < 1e-12f) return target;
  return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  // q and -q are the same rotation, hence abs. The dot is the cosine of half the angle, hence the
  // doubling below.
  const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
  const float angle = glm::degrees(2.0f * std::acos(dot));
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float InverseLerp(float a, float b, float v) {
  // Also works with a > b: a=10, b=0, v=2.5 gives 0.75.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

float DeltaAngle(float current, float target) {
  // The remainder lies strictly between -360 and 360, so one correction is enough: 350 to 10 gives
  // -340, then 20.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  const float len = glm::length(v);
  return len > maxLength && len > 0 ? v / len * maxLength : v;
}

float Magnitude(const Vec3& v) {
  return glm::length(v);
}

Vec3 Normalized(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0);
}

}  // namespace lc
