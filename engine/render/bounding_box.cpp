#include "engine/render/bounding_box.h"

#include <cstdint>
#include <cstring>

#include "engine/core/float_lanes.h"

namespace lc {
namespace {

// Every moving renderer's box is worked out again every frame.
using Lanes = lanes::Float4;
using LaneBits = std::uint32_t __attribute__((vector_size(16)));
using lanes::Column;

Lanes Abs(Lanes v) {
  LaneBits bits;
  std::memcpy(&bits, &v, sizeof v);
  bits &= 0x7fffffffu;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

BoundingBox TransformBox(const BoundingBox& local, const Mat4& m) {
  const Vec3 lc = local.center();
  const Vec3 e = local.extents();
  const Lanes m0 = Column(m, 0), m1 = Column(m, 1), m2 = Column(m, 2);
  // The centre's sums in the order of m · (c, 1); the last lane is not used.
  const Lanes c = (m0 * lc.x + m1 * lc.y) + (m2 * lc.z + Column(m, 3));
  const Lanes w = Abs(m0) * e.x + Abs(m1) * e.y + Abs(m2) * e.z;
  const Vec3 centre{c[0], c[1], c[2]}, half{w[0], w[1], w[2]};
  return BoundingBox::FromCenterExtents(centre, half);
}

}  // namespace lc
