#pragma once
// Exact ray tests against the primitive shapes, in the shape's own frame: the ray is o + t d
// for t in [0, 1]. A ray that starts inside the shape misses it. Internal to engine/physics.
#include <LinearMath/btVector3.h>

#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

bool RayBox(const btVector3& o, const btVector3& d, const Vec3& halfExtents, float& t,
            btVector3& normal);
bool RaySphere(const btVector3& o, const btVector3& d, float radius, float& t, btVector3& normal);
bool RayCapsule(const btVector3& o, const btVector3& d, float radius, float halfHeight, int axis,
                float& t, btVector3& normal);

}  // namespace lc::physics_internal
