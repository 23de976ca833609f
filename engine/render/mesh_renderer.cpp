#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"

namespace lc {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh, "Box, Sphere, Capsule, Plane, Cylinder or Quad");
  t.Field("material", &MeshRenderer::material, "material name or inline record");
  t.Field("colors", &MeshRenderer::colors, "RGBA per vertex; empty: none");
}

int MeshRenderer::vertexCount() const {
  return static_cast<int>(GetPrimitiveMesh(mesh).vertices.size());
}

BoundingBox MeshRenderer::worldBounds() const {
  return TransformBox(GetPrimitiveMesh(mesh).bounds, transform().localToWorldMatrix());
}

}  // namespace lc
