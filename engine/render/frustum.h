#pragma once
// The six planes of a camera's view volume, for culling.
#include <array>

#include "engine/core/math.h"
#include "engine/render/bounding_box.h"

namespace lc {

class Frustum {
 public:
  Frustum() = default;
  // From a projection × view matrix with clip depth in [-w, w].
  static Frustum FromMatrix(const Mat4& viewProjection);
  // True when any part of the box may be inside (boxes near a corner can pass: never a miss).
  bool Intersects(const BoundingBox& b) const;
  bool Contains(const Vec3& p) const;
  friend bool operator==(const Frustum&, const Frustum&) = default;

 private:
  std::array<Vec4, 6> planes_{};  // (normal, d), normal pointing inside
};

}  // namespace lc
