#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/float_lanes.h"

namespace lc {

Frustum Frustum::FromMatrix(const Mat4& m) {
  // Rows of a column-major matrix; each plane is row3 ± row i (Gribb and Hartmann).
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  f.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vec4& p : f.planes_) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
  for (int i = 0; i < 6; ++i) {
    PlaneBlock& b = f.blocks_[i / 4];
    const Vec4& p = f.planes_[i];
    const int k = i % 4;
    b.px[k] = std::max(p.x, 0.0f);
    b.py[k] = std::max(p.y, 0.0f);
    b.pz[k] = std::max(p.z, 0.0f);
    b.nx[k] = std::min(p.x, 0.0f);
    b.ny[k] = std::min(p.y, 0.0f);
    b.nz[k] = std::min(p.z, 0.0f);
    b.d[k] = p.w;
  }
  return f;
}

namespace {

// The culling pass tests every renderer every frame.
using Lanes = lanes::Float4;
using LaneMask = std::int32_t __attribute__((vector_size(16)));

Lanes Load(const std::array<float, 4>& a) {
  return *static_cast<const Lanes*>(__builtin_assume_aligned(a.data(), 16));
}

bool AnyLane(const LaneMask& m) {
  std::uint64_t halves[2];
  std::memcpy(halves, &m, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// What rounding could move a box's distance from each plane by. Float boxes and plane distances
// are a few units in the last place off the exact ones: a thousandth of a unit, and ten
// millionths of the magnitudes involved, is far beyond that. `reach` is the box's largest
// coordinate magnitude per axis.
template <class PlaneBlock>
Lanes Rounding(const PlaneBlock& k, const Vec3& reach) {
  constexpr float kAbsolute = 1e-3f;
  constexpr float kRelative = 1e-5f;
  const Lanes px = Load(k.px), py = Load(k.py), pz = Load(k.pz);
  const Lanes nx = Load(k.nx), ny = Load(k.ny), nz = Load(k.nz), d = Load(k.d);
  const Lanes magnitude = (px - nx) * reach.x + (py - ny) * reach.y + (pz - nz) * reach.z;
  return kAbsolute + kRelative * (magnitude + (d < 0 ? -d : d));
}

}  // namespace

bool Frustum::Intersects(const BoundingBox& b) const {
  // True in each lane whose plane has the whole box behind it. One of each axis' two products is
  // zero, so each distance is the same sum, in the same order, as normal · furthest corner + d
  // with the corner picked axis by axis.
  auto behind = [&b](const PlaneBlock& k) {
    const Lanes tx = Load(k.px) * b.max.x + Load(k.nx) * b.min.x;
    const Lanes ty = Load(k.py) * b.max.y + Load(k.ny) * b.min.y;
    const Lanes tz = Load(k.pz) * b.max.z + Load(k.nz) * b.min.z;
    return ((tx + ty) + tz) + Load(k.d) < 0;
  };
  return !AnyLane(behind(blocks_[0]) | behind(blocks_[1]));
}

Frustum::Side Frustum::Classify(const BoundingBox& b) const {
  const Vec3 reach = glm::max(glm::abs(b.min), glm::abs(b.max));
  // Per lane: every corner behind the plane, and not every corner surely in front of it.
  auto test = [&](const PlaneBlock& k, LaneMask& behind, LaneMask& notInFront) {
    const Lanes px = Load(k.px), py = Load(k.py), pz = Load(k.pz);
    const Lanes nx = Load(k.nx), ny = Load(k.ny), nz = Load(k.nz), d = Load(k.d);
    const Lanes furthest = px * b.max.x + nx * b.min.x + (py * b.max.y + ny * b.min.y) +
                           (pz * b.max.z + nz * b.min.z) + d;
    const Lanes nearest = px * b.min.x + nx * b.max.x + (py * b.min.y + ny * b.max.y) +
                          (pz * b.min.z + nz * b.max.z) + d;
    const Lanes tolerance = Rounding(k, reach);
    behind = furthest < -tolerance;
    notInFront = ~(nearest >= tolerance);  // a NaN is never in front
  };
  LaneMask behind0, notInFront0, behind1, notInFront1;
  test(blocks_[0], behind0, notInFront0);
  test(blocks_[1], behind1, notInFront1);
  // The second block's last two lanes are no planes: they pass everything and decide nothing.
  notInFront1 &= LaneMask{-1, -1, 0, 0};
  if (AnyLane(behind0 | behind1)) return Side::Outside;
  return AnyLane(notInFront0 | notInFront1) ? Side::Across : Side::Inside;
}

float Frustum::Margin(const BoundingBox& b, bool& intersects) const {
  const Vec3 reach = glm::max(glm::abs(b.min), glm::abs(b.max));
  // Per lane: the furthest corner's distance (as Intersects works it out) and what rounding could
  // move it by, twice over (this test and the one it stands in for).
  auto distances = [&](const PlaneBlock& k, Lanes& furthest, Lanes& slack) {
    const Lanes tx = Load(k.px) * b.max.x + Load(k.nx) * b.min.x;
    const Lanes ty = Load(k.py) * b.max.y + Load(k.ny) * b.min.y;
    const Lanes tz = Load(k.pz) * b.max.z + Load(k.nz) * b.min.z;
    furthest = ((tx + ty) + tz) + Load(k.d);
    slack = 2 * Rounding(k, reach);
  };
  Lanes f0, s0, f1, s1;
  distances(blocks_[0], f0, s0);
  distances(blocks_[1], f1, s1);
  intersects = !AnyLane((f0 < 0) | (f1 < 0));
  constexpr float kFar = 3.0e38f;
  float margin;
  if (intersects) {
    // Seen until any plane gets in front of the box; the second block's last two lanes are no
    // planes.
    const Lanes m0 = f0 - s0, m1 = f1 - s1;
    margin = std::min({m0[0], m0[1], m0[2], m0[3], m1[0], m1[1]});
  } else {
    // Unseen while one plane it lies behind stays in front of it.
    const Lanes m0 = f0 < 0 ? -f0 - s0 : Lanes{} - kFar;
    const Lanes m1 = f1 < 0 ? -f1 - s1 : Lanes{} - kFar;
    margin = std::max({m0[0], m0[1], m0[2], m0[3], m1[0], m1[1]});
  }
  return margin == margin ? margin : -1;  // a NaN answers nothing
}

void Frustum::DriftSince(const Frustum& from, const Vec3& eye, float& perDistance,
                         float& offset) const {
  perDistance = 0;
  offset = 0;
  for (std::size_t i = 0; i < planes_.size(); ++i) {
    const Vec3 dn = Vec3(planes_[i]) - Vec3(from.planes_[i]);
    const float dw = planes_[i].w - from.planes_[i].w;
    perDistance = std::max(perDistance, glm::length(dn));
    offset = std::max(offset, std::abs(glm::dot(dn, eye) + dw));
  }
  // A NaN never lets an answer stand.
  if (!(perDistance == perDistance) || !(offset == offset)) perDistance = offset = 3.0e38f;
}

bool Frustum::Contains(const Vec3& v) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), v) + p.w < 0) return false;
  return true;
}

}  // namespace lc
