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
  const Transform& t = transform();
  // The matrix is read before the count: the count only moves for changes after a read.
  const Mat4& world = t.localToWorldMatrix();
  if (!boundsKnown_ || boundsChanges_ != t.changeCount() || boundsMesh_ != mesh) {
    bounds_ = TransformBox(GetPrimitiveMesh(mesh).bounds, world);
    boundsChanges_ = t.changeCount();
    boundsMesh_ = mesh;
    boundsKnown_ = true;
    ++boundsVersion_;
  }
  return bounds_;
}

bool MeshRenderer::BoundsKept() const {
  const Transform& t = transform();
  t.localToWorldMatrix();  // as worldBounds reads it: the count only moves for changes after a read
  return boundsKnown_ && boundsChanges_ == t.changeCount() && boundsMesh_ == mesh;
}

bool MeshRenderer::LocalBounds(BoundingBox& out) const {
  out = GetPrimitiveMesh(mesh).bounds;
  return true;
}

}  // namespace lc
