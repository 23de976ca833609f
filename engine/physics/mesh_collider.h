#pragma once
// Triangles given in data: vertices in the object's local space and three indices per triangle.
// Triangles are two-sided for queries; their winding matters to whoever reads the geometry back
// (cross(v1 - v0, v2 - v0) is the outward side). A mesh collider is static scenery or moves with
// a kinematic body; a moving non-kinematic body does not bend around it.
#include <vector>

#include "engine/physics/collider.h"

namespace lc {

class MeshCollider final : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Mesh; }

  const std::vector<Vec3>& vertices() const { return vertices_; }
  void SetVertices(const std::vector<Vec3>& v);
  const std::vector<int>& triangles() const { return triangles_; }
  void SetTriangles(const std::vector<int>& t);

  static void Reflect(TypeBuilder<MeshCollider>& t);

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace lc
