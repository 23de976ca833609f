#include "engine/render/mesh_library.h"

#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace lc {
namespace {

// Around the Y axis, and from a pole to the equator of a sphere or a capsule's end, at each
// level of detail. The coarse one keeps the poles, the equators and the four axis directions, so
// both have the same bounds.
struct Detail {
  int segments, sphereSteps, capsuleSteps;
};
constexpr Detail kDetails[] = {{24, 8, 6}, {12, 4, 3}};

void AddTriangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  // Wind so that the face is counter-clockwise seen from outside. In these left-handed axes
  // that makes the geometric normal point away from the viewer, against the vertex normals.
  const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  const Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  // The first side of Box has edges +Z and +Y, whose cross product is -X; against its +X normals
  // the dot product is -3, so the order stays. A positive result swaps two corners. The normals
  // must therefore be set before the triangle is added.
  if (glm::dot(glm::cross(pb - pa, pc - pa), n) > 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint16_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({p, n, uv});
  // Indices are 16 bits wide, so a mesh can hold at most 65536 vertices before they wrap.
  return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

// A flat rectangle: corner `o`, edges `u` and `v`, facing `n`.
void AddQuad(MeshData& m, Vec3 o, Vec3 u, Vec3 v, Vec3 n) {
  const auto a = AddVertex(m, o, n, {0, 0});
  const auto b = AddVertex(m, o + u, n, {1, 0});
  const auto c = AddVertex(m, o + u + v, n, {1, 1});
  const auto d = AddVertex(m, o + v, n, {0, 1});
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
  AddQuad(m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
  AddQuad(m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  AddQuad(m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
  AddQuad(m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  AddQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  return m;
}

// A surface of revolution around Y from rings of (radius, height, normal in the XY plane).
struct Ring {
  float radius, y;
  Vec2 normal;  // (outward, up)
  float v;
};

void AddLathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
  const auto first = static_cast<std::uint16_t>(m.vertices.size());
  for (const Ring& r : rings) {
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * float(s) / segments;
      const Vec3 dir{std::sin(a), 0, std::cos(a)};
      const Vec3 n = Normalized(dir * r.normal.x + Vec3(0, r.normal.y, 0));
      AddVertex(m, dir * r.radius + Vec3(0, r.y, 0), n, {float(s) / segments, r.v});
    }
  }
  const int stride = segments + 1;
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(first + i * stride + s);
      const auto b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + stride);
      const auto d = static_cast<std::uint16_t>(c + 1);
      // Rings that shrink to a point make one triangle of the pair empty; skip it.
      if (rings[i].radius > 0) AddTriangle(m, a, b, d);
      if (rings[i + 1].radius > 0) AddTriangle(m, a, d, c);
    }
  }
}

void AddHemisphereRings(std::vector<Ring>& rings, float radius, float centreY, bool top, int steps,
                        float v0, float v1) {
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / steps;
    // The bottom half goes from -90 degrees to 0 and the top half from 0 to 90, so height rises
    // with `i` in both and the halves can be chained.
    const float phi = top ? t * glm::half_pi<float>() : -glm::half_pi<float>() * (1 - t);
    const float c = std::cos(phi), s = std::sin(phi);
    // The cosine of a float quarter turn is not exactly zero. Poles are snapped to radius 0
    // because AddLathe compares with 0 to drop the empty triangles there.
    rings.push_back({radius * (std::abs(c) < 1e-6f ? 0.0f : c),
                     centreY + radius * s,
                     {c, s},
                     v0 + (v1 - v0) * t});
  }
}

MeshData Sphere(const Detail& d) {
  MeshData m;
  std::vector<Ring> rings;
  AddHemisphereRings(rings, 0.5f, 0, false, d.sphereSteps, 0, 0.5f);
  rings.pop_back();  // the equator is the first ring of the upper half
  AddHemisphereRings(rings, 0.5f, 0, true, d.sphereSteps, 0.5f, 1);
  AddLathe(m, rings, d.segments);
  return m;
}

MeshData Capsule(const Detail& d) {
  MeshData m;
  std::vector<Ring> rings;
  AddHemisphereRings(rings, 0.5f, -0.5f, false, d.capsuleSteps, 0, 0.25f);
  AddHemisphereRings(rings, 0.5f, 0.5f, true, d.capsuleSteps, 0.75f, 1);
  AddLathe(m, rings, d.segments);
  return m;
}

MeshData Cylinder(const Detail& d) {
  const int segments = d.segments;
  MeshData m;
  AddLathe(m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, segments);
  for (float y : {-1.0f, 1.0f}) {
    const Vec3 n{0, y, 0};
    const auto centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint16_t>(m.vertices.size());
    for (int s = 0; s < segments; ++s) {
      const float a = glm::two_pi<float>() * float(s) / segments;
      AddVertex(m, {0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n,
                {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s)
      AddTriangle(m, centre, static_cast<std::uint16_t>(first + s),
                  static_cast<std::uint16_t>(first + (s + 1) % segments));
  }
  return m;
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
  return m;
}

MeshData Quad() {
  MeshData m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  return m;
}

MeshData Build(PrimitiveMesh which, const Detail& d) {
  MeshData m;
  switch (which) {
    case PrimitiveMesh::Box:
      m = Box();
      break;
    case PrimitiveMesh::Sphere:
      m = Sphere(d);
      break;
    case PrimitiveMesh::Capsule:
      m = Capsule(d);
      break;
    case PrimitiveMesh::Plane:
      m = Plane();
      break;
    case PrimitiveMesh::Cylinder:
      m = Cylinder(d);
      break;
    case PrimitiveMesh::Quad:
      m = Quad();
      break;
  }
  m.bounds = {m.vertices.front().position, m.vertices.front().position};
  for (const MeshVertex& v : m.vertices) m.bounds.Encapsulate(v.position);
  return m;
}

}  // namespace

const MeshData& GetPrimitiveMesh(PrimitiveMesh mesh, MeshDetail detail) {
  using Set = std::array<MeshData, kPrimitiveMeshCount>;
  static const std::array<Set, 2> meshes = [] {
    std::array<Set, 2> all;
    for (std::size_t d = 0; d < all.size(); ++d)
      for (int i = 0; i < kPrimitiveMeshCount; ++i)
        all[d][static_cast<std::size_t>(i)] = Build(static_cast<PrimitiveMesh>(i), kDetails[d]);
    return all;
  }();
  return meshes[static_cast<std::size_t>(detail)][static_cast<std::size_t>(mesh)];
}

}  // namespace lc
