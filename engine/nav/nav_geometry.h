#pragma once
// Building blocks for bake input made in code (tests, benchmarks, tools): triangles wound the
// way the bake expects, up faces with cross(v1 - v0, v2 - v0) pointing up.
#include <vector>

#include "engine/core/math.h"

namespace lc {

// A horizontal rectangle at height `y`, facing up.
void AppendFloor(std::vector<Vec3>& vertices, std::vector<int>& triangles, float minX, float minZ,
                 float maxX, float maxZ, float y = 0);
// An axis-aligned box, every face pointing outward.
void AppendBox(std::vector<Vec3>& vertices, std::vector<int>& triangles, const Vec3& min,
               const Vec3& max);

}  // namespace lc
