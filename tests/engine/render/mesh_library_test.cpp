#include <gtest/gtest.h>

#include "engine/render/mesh_library.h"

namespace lc {
namespace {

// Sizes designers rely on, and faces that wind the way the renderer culls: a face seen from
// outside must be counter-clockwise on screen, which in these left-handed axes makes the
// triangle's geometric normal point inward, against the vertex normals.
TEST(MeshLibraryTest, PrimitivesHaveTheirSizesAndWindOutward) {
  struct Case {
    PrimitiveMesh mesh;
    Vec3 min, max;
  } cases[] = {
      {PrimitiveMesh::Box, Vec3(-0.5f), Vec3(0.5f)},
      {PrimitiveMesh::Sphere, Vec3(-0.5f), Vec3(0.5f)},
      {PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}},
      {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse})
    for (const Case& c : cases) {
      const MeshData& m = GetPrimitiveMesh(c.mesh, detail);
      SCOPED_TRACE(EnumNames<PrimitiveMesh>::names[static_cast<int>(c.mesh)]);
      SCOPED_TRACE(detail == MeshDetail::Full ? "full" : "coarse");
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.bounds.min[i], c.min[i], 1e-4f);
        EXPECT_NEAR(m.bounds.max[i], c.max[i], 1e-4f);
      }
      ASSERT_EQ(m.indices.size() % 3, 0u);
      int wrong = 0;
      for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const MeshVertex& a = m.vertices[m.indices[t]];
        const MeshVertex& b = m.vertices[m.indices[t + 1]];
        const MeshVertex& d = m.vertices[m.indices[t + 2]];
        const Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(glm::length(n), 1e-8f) << "degenerate triangle " << t / 3;
        if (glm::dot(n, a.normal + b.normal + d.normal) >= 0) ++wrong;
      }
      EXPECT_EQ(wrong, 0);
      for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
  EXPECT_EQ(GetPrimitiveMesh(PrimitiveMesh::Quad).vertices[0].normal, Vec3(0, 0, -1));
}

// The coarse curved meshes cost a software rasteriser far fewer triangles; flat ones are the
// same mesh at both levels.
TEST(MeshLibraryTest, CoarseCurvedMeshesHaveAboutAQuarterOfTheTriangles) {
  for (const PrimitiveMesh mesh : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule}) {
    const std::size_t full = GetPrimitiveMesh(mesh).indices.size();
    const std::size_t coarse = GetPrimitiveMesh(mesh, MeshDetail::Coarse).indices.size();
    EXPECT_LE(coarse * 3, full);
  }
  for (const PrimitiveMesh mesh : {PrimitiveMesh::Box, PrimitiveMesh::Plane, PrimitiveMesh::Quad})
    EXPECT_EQ(GetPrimitiveMesh(mesh).vertices.size(),
              GetPrimitiveMesh(mesh, MeshDetail::Coarse).vertices.size());
}

}  // namespace
}  // namespace lc
