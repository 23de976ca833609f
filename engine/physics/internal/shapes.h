#pragma once
// A collider's geometry from its fields and its transform's scale. Internal to engine/physics.
#include <vector>

#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

// Scale taken as magnitudes: a mirrored object collides like the unmirrored one.
Primitive MakePrimitive(const Collider& c, const Vec3& scale);
// A capsule's, for any height.
Primitive MakeCapsulePrimitive(float radius, float height, int direction, const Vec3& scale);
// A mesh's problem in words ("triangle index 7 is out of range (4 vertices)"), empty when fine.
std::string CheckMesh(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);

}  // namespace lc::physics_internal
