/*
 * Reduces each shape to a box, a point or a segment, measures the sphere's centre against it, then
 * takes off the radii.
 */
#include "engine/physics/internal/overlap_tests.h"

#include <algorithm>
#include <cmath>

namespace lc::physics_internal {

float SphereBoxDistance(const btVector3& c, float radius, const Vec3& h) {
  float outside2 = 0;
  bool in = true;
  for (int i = 0; i < 3; ++i) {
    const float beyond = std::fabs(c[i]) - h[i];
    // A centre exactly on a face counts as inside, at depth `radius`.
    if (beyond > 0) {
      outside2 += beyond * beyond;
      in = false;
    }
  }
  if (!in) return std::sqrt(outside2) - radius;
  // Inside: out through the nearest face.
  float inside = h[0] - std::fabs(c[0]);
  for (int i = 1; i < 3; ++i) inside = std::min(inside, h[i] - std::fabs(c[i]));
  // Half extents (1, 2, 3), centre (0.5, 0, 0), radius 0.25: the nearest face is 0.5 away, giving
  // -0.75.
  return -(inside + radius);
}

float SphereSphereDistance(const btVector3& c, float radius, float otherRadius) {
  return c.length() - radius - otherRadius;
}

float SphereCapsuleDistance(const btVector3& c, float radius, float capsuleRadius, float halfHeight,
                            int axis) {
  btVector3 onAxis(0, 0, 0);
  // `halfHeight` leaves out the round caps and must not be negative, or the clamp's bounds would
  // cross.
  onAxis[axis] = std::clamp(c[axis], -halfHeight, halfHeight);
  return (c - onAxis).length() - radius - capsuleRadius;
}

}  // namespace lc::physics_internal
