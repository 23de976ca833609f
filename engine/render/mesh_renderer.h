#pragma once
// A built-in mesh drawn with a material through the transform.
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

  BoundingBox worldBounds() const override;
};

}  // namespace lc
