#include "engine/render/frustum.h"

#include <algorithm>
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
  const LaneMask any = behind(blocks_[0]) | behind(blocks_[1]);
  std::uint64_t halves[2];
  std::memcpy(halves, &any, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

bool Frustum::Contains(const Vec3& v) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), v) + p.w < 0) return false;
  return true;
}

}  // namespace lc
