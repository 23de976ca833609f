#pragma once
// The meshes built in code, by name. Sizes follow what level designers expect: Box 1×1×1,
// Sphere diameter 1, Capsule and Cylinder height 2 and diameter 1 (along Y), Plane 10×10 on
// the XZ plane facing +Y, Quad 1×1 on the XY plane facing −Z (towards a camera looking +Z).
// All centred on the origin. Front faces wind counter-clockwise on screen.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/render/bounding_box.h"

namespace lc {

enum class PrimitiveMesh : std::uint8_t { Box, Sphere, Capsule, Plane, Cylinder, Quad };
inline constexpr int kPrimitiveMeshCount = 6;

template <>
struct EnumNames<PrimitiveMesh> {
  static constexpr std::array<std::string_view, kPrimitiveMeshCount> names{
      "Box", "Sphere", "Capsule", "Plane", "Cylinder", "Quad"};
};

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles
  BoundingBox bounds;
};

// Full: as designed. Coarse: the curved meshes with about a quarter of the triangles, the same
// size and bounds, for a software rasteriser (each triangle costs it CPU time, and at a small
// render scale the difference hardly shows). Vertex numbers differ between the two, so per-vertex
// colours always go with the full one.
enum class MeshDetail : std::uint8_t { Full, Coarse };

// Built on first use and never changed afterwards.
const MeshData& GetPrimitiveMesh(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);

}  // namespace lc
