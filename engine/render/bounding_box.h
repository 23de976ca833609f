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

// The world box of a local box under `m` (rotation and scale grow it to stay axis aligned).
inline BoundingBox TransformBox(const BoundingBox& local, const Mat4& m) {
  const Vec3 c = Vec3(m * Vec4(local.center(), 1.0f));
  const Vec3 e = local.extents();
  const Vec3 world{std::abs(m[0][0]) * e.x + std::abs(m[1][0]) * e.y + std::abs(m[2][0]) * e.z,
                   std::abs(m[0][1]) * e.x + std::abs(m[1][1]) * e.y + std::abs(m[2][1]) * e.z,
                   std::abs(m[0][2]) * e.x + std::abs(m[1][2]) * e.y + std::abs(m[2][2]) * e.z};
  return BoundingBox::FromCenterExtents(c, world);
}

}  // namespace lc
