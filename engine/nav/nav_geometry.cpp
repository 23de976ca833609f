#include "engine/nav/nav_geometry.h"

namespace lc {

void AppendFloor(std::vector<Vec3>& vertices, std::vector<int>& triangles, float minX, float minZ,
                 float maxX, float maxZ, float y) {
  const int b = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(),
                  {{minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}});
  triangles.insert(triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void AppendBox(std::vector<Vec3>& vertices, std::vector<int>& triangles, const Vec3& lo,
               const Vec3& hi) {
  const int b = static_cast<int>(vertices.size());
  // Corners: bit 0 picks x, bit 1 picks y, bit 2 picks z.
  for (int i = 0; i < 8; ++i)
    vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  // Each face as a quad (a, b, c, d) counter-clockwise seen from outside.
  static constexpr int kFaces[6][4] = {
      {2, 6, 7, 3},  // +y
      {0, 1, 5, 4},  // -y
      {1, 3, 7, 5},  // +x
      {0, 4, 6, 2},  // -x
      {4, 5, 7, 6},  // +z
      {0, 2, 3, 1},  // -z
  };
  for (const auto& f : kFaces)
    triangles.insert(triangles.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
}

}  // namespace lc
