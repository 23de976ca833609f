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
  // The same planes by component, four to a block (the second block's last two are zero and
  // pass everything), each normal split into its positive and negative parts: the furthest
  // corner of a box along a normal is then max · positive + min · negative, for four planes at
  // once and with no choice per axis.
  struct PlaneBlock {
    alignas(16) std::array<float, 4> px{}, py{}, pz{}, nx{}, ny{}, nz{}, d{};
    friend bool operator==(const PlaneBlock&, const PlaneBlock&) = default;
  };
  std::array<PlaneBlock, 2> blocks_{};
};

}  // namespace lc
