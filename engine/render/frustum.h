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
  // Inside: every corner in front of every plane; Outside: every corner behind one plane;
  // Across otherwise. Inside and Outside are only answered when they hold by more than rounding
  // could move the box or the planes, so a box within this one gets the same answer from
  // Intersects, however its corners were worked out.
  enum class Side { Inside, Outside, Across };
  Side Classify(const BoundingBox& b) const;
  // How far the planes may move before Intersects(b) could give another answer, less the
  // rounding of this test and of a later one; negative when even a still view cannot be sure.
  // `intersects` is Intersects(b).
  float Margin(const BoundingBox& b, bool& intersects) const;
  // How far the planes moved since `from`, at points within any distance r of `eye`: no plane
  // passes through such a point by more than perDistance · r + offset.
  void DriftSince(const Frustum& from, const Vec3& eye, float& perDistance, float& offset) const;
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
