#pragma once
// A view that renderers which do not move keep their culling answers against. Each answer comes
// with a margin (how far the planes may move before it could change) and a reach (how far its box
// is from the eye): while the view has drifted from the reference by less than that, the answer
// still stands, and a camera that glides along needs no new test of most of a level. When too
// many answers no longer stand the current view becomes the reference, and each answer is worked
// out against it again the next time it is needed.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/frustum.h"

namespace lc {

class CullingReference {
 public:
  // Each visibility pass: Begin with the view, then ask Holds (and count with Held and Missed).
  void Begin(const Frustum& view, const Vec3& eye);
  // 0: no reference yet; never 0 once there is one.
  std::uint32_t serial() const { return serial_; }
  const Frustum& frustum() const { return frustum_; }
  const Vec3& eye() const { return eye_; }
  // Whether an answer kept against this reference, with its margin and reach, stands now.
  bool Holds(float margin, float reach) const { return perDistance_ * reach + offset_ < margin; }
  void Held() { ++held_; }
  void Missed() { ++missed_; }
  // Answers that stood so far in this pass (for tests).
  int held() const { return held_; }

 private:
  Frustum frustum_;
  Vec3 eye_{0};
  std::uint32_t serial_ = 0;
  float perDistance_ = 0;
  float offset_ = 0;
  int held_ = 0;
  int missed_ = 0;
};

}  // namespace lc
