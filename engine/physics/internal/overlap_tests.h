#pragma once
// Exact sphere overlap tests against the primitive shapes, in the shape's own frame: `c` is the
// sphere's centre there. Each gives the signed distance between the surfaces: positive apart,
// zero touching, negative overlapping (minus the depth the sphere would have to move out by).
// A box with rounded edges is the sharp one for a sphere grown by the rounding.
// Internal to engine/physics.
#include <LinearMath/btVector3.h>

#include "engine/core/math.h"

namespace lc::physics_internal {

float SphereBoxDistance(const btVector3& c, float radius, const Vec3& halfExtents);
float SphereSphereDistance(const btVector3& c, float radius, float otherRadius);
float SphereCapsuleDistance(const btVector3& c, float radius, float capsuleRadius, float halfHeight,
                            int axis);

}  // namespace lc::physics_internal
