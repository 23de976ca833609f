#include "engine/render/frustum.h"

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
  return f;
}

bool Frustum::Intersects(const BoundingBox& b) const {
  for (const Vec4& p : planes_) {
    // The box corner furthest along the plane's normal.
    const Vec3 v{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                 p.z >= 0 ? b.max.z : b.min.z};
    if (glm::dot(Vec3(p), v) + p.w < 0) return false;
  }
  return true;
}

bool Frustum::Contains(const Vec3& v) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), v) + p.w < 0) return false;
  return true;
}

}  // namespace lc
