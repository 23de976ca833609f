#pragma once
// A built-in mesh drawn with a material through the transform.
#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_library.h"
#include "engine/render/renderer.h"

namespace lc {

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}
  static void Reflect(TypeBuilder<MeshRenderer>& t);

  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Material material;
  // Optional colour per vertex of the mesh, multiplied with the material's (a gradient on a
  // quad). Empty: none; vertices past the end of the list stay white.
  std::vector<Vec4> colors;

  int vertexCount() const;

  // Kept until the transform (or one above it) moves or `mesh` changes: most of a level is
  // static, and the visibility pass asks every renderer every frame.
  BoundingBox worldBounds() const override;
  bool LocalBounds(BoundingBox& out) const override;
  // Whether worldBounds() would give the kept box as it is, without working it out again; and
  // a count that moves on each time it is worked out. The visibility pass asks every frame.
  bool BoundsKept() const;
  std::uint32_t boundsVersion() const { return boundsVersion_; }

 private:
  mutable BoundingBox bounds_;
  mutable std::uint32_t boundsVersion_ = 0;
  mutable std::uint32_t boundsChanges_ = 0;
  mutable PrimitiveMesh boundsMesh_ = PrimitiveMesh::Box;
  mutable bool boundsKnown_ = false;
};

}  // namespace lc
