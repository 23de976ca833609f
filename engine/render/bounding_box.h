#pragma once
// Axis-aligned boxes in world space, as min and max corners: what visibility tests are made of.
// (The physics layer has its own centre-and-extents Bounds for colliders.)
#include <algorithm>

#include "engine/core/math.h"

namespace lc {

struct BoundingBox {
  Vec3 min{0};
  Vec3 max{0};

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  static BoundingBox FromCenterExtents(const Vec3& c, const Vec3& e) { return {c - e, c + e}; }
  void Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Expand(float amount) {
    min -= Vec3(amount);
    max += Vec3(amount);
  }
};

// The world box of a local box under an affine `m` (rotation and scale grow it to stay axis
// aligned): the centre moved by `m` and the half size through |m|.
BoundingBox TransformBox(const BoundingBox& local, const Mat4& m);

}  // namespace lc
