#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace lc {
namespace {

float DistanceSquared(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d);
}

MeshInstance MakeInstance(const Mat4& model, const Vec4& color, const Vec3& emission, bool unlit,
                          const Vec3& rim = Vec3(0)) {
  MeshInstance inst;
  for (int i = 0; i < 4; ++i) inst.model[i] = model[i];
  const glm::mat3 m3(model);
  // A zero scale has no inverse: its normals do not matter, as nothing is seen of it.
  const glm::mat3 n =
      std::abs(glm::determinant(m3)) > 1e-12f ? glm::inverseTranspose(m3) : glm::mat3(1);
  for (int i = 0; i < 3; ++i) inst.normal[i] = Vec4(n[i], rim[i]);
  inst.color = color;
  inst.emission = Vec4(emission, unlit ? 1.0f : 0.0f);
  return inst;
}

// Far first; equal distances keep creation order so frames do not flicker.
bool FarFirst(float da, std::uint64_t sa, float db, std::uint64_t sb) {
  if (da != db) return da > db;
  return sa < sb;
}

}  // namespace

DrawList::DrawList() {
  opaqueEntries_.reserve(2048);
  transparentEntries_.reserve(512);
  particleEntries_.reserve(128);
  instances_.reserve(2560);
  opaque_.reserve(64);
  transparent_.reserve(512);
  vertexColors_.reserve(256);
  lines_.reserve(4096);
  particles_.reserve(4096);
  particleBatches_.reserve(128);
  points_.reserve(64);
}

void DrawList::Build(const CameraView& view, TextureResolver& textures) {
  opaqueEntries_.clear();
  transparentEntries_.clear();
  particleEntries_.clear();
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  vertexColors_.clear();
  lines_.clear();
  particles_.clear();
  particleBatches_.clear();
  CollectLights(view);

  for (const Renderer* r : RenderRegistry::Current().renderers()) {
    if (!r->isVisible()) continue;
    const float distance = DistanceSquared(r->worldBounds().center(), view.position);
    switch (r->kind()) {
      case RendererKind::Mesh: {
        const auto& m = static_cast<const MeshRenderer&>(*r);
        const Entry e{distance, r->serial(), r, textures.Resolve(m.material.texture), m.mesh};
        (m.material.transparent ? transparentEntries_ : opaqueEntries_).push_back(e);
        break;
      }
      case RendererKind::Sprite: {
        const auto& s = static_cast<const SpriteRenderer&>(*r);
        transparentEntries_.push_back(
            {distance, r->serial(), r, textures.Resolve(s.sprite), PrimitiveMesh::Quad});
        break;
      }
      case RendererKind::Line:
        AddLine(static_cast<const LineRenderer&>(*r), view);
        break;
      case RendererKind::Particles: {
        const auto& p = static_cast<const ParticleSystem&>(*r);
        if (p.particleCount() > 0)
          particleEntries_.push_back(
              {distance, r->serial(), r,
               textures.Resolve(p.texture.empty() ? std::string_view("SoftCircle") : p.texture),
               PrimitiveMesh::Quad});
        break;
      }
    }
  }

  std::sort(opaqueEntries_.begin(), opaqueEntries_.end(), [](const Entry& a, const Entry& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    // Near first: hidden pixels then fail the depth test before they are shaded.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.serial < b.serial;
  });
  auto farFirst = [](const Entry& a, const Entry& b) {
    return FarFirst(a.distance, a.serial, b.distance, b.serial);
  };
  std::sort(transparentEntries_.begin(), transparentEntries_.end(), farFirst);
  std::sort(particleEntries_.begin(), particleEntries_.end(), farFirst);

  // Outlined surfaces go last among the opaque ones, after their outlines: the outlines are
  // drawn over the scenery but under every outlined surface, so only the rim around a whole
  // figure is left of them, not seams between its parts.
  outlinedEntries_.clear();
  for (const Entry& e : opaqueEntries_)
    if (Outlined(e)) outlinedEntries_.push_back(e);
  opaqueEntries_.erase(std::remove_if(opaqueEntries_.begin(), opaqueEntries_.end(), Outlined),
                       opaqueEntries_.end());
  EmitBatches(opaqueEntries_, opaque_, view);
  EmitOutlines();
  EmitBatches(outlinedEntries_, opaque_, view);
  EmitBatches(transparentEntries_, transparent_, view);
  for (const Entry& e : particleEntries_)
    AddParticles(static_cast<const ParticleSystem&>(*e.renderer), e.texture);
}

void DrawList::EmitBatches(const std::vector<Entry>& entries, std::vector<MeshBatch>& batches,
                           const CameraView& view) {
  const glm::mat3 cameraBasis(view.right, view.up, view.forward);
  for (const Entry& e : entries) {
    const Transform& t = e.renderer->transform();
    bool cull = true;
    int firstColor = -1;
    if (e.renderer->kind() == RendererKind::Mesh) {
      const auto& m = static_cast<const MeshRenderer&>(*e.renderer);
      const Material& mat = m.material;
      instances_.push_back(
          MakeInstance(t.localToWorldMatrix(), mat.color, mat.emission, mat.unlit, mat.rim));
      // Flat meshes are seen from both sides.
      cull = m.mesh != PrimitiveMesh::Plane && m.mesh != PrimitiveMesh::Quad;
      if (!m.colors.empty()) {
        firstColor = static_cast<int>(vertexColors_.size());
        const std::size_t n = static_cast<std::size_t>(m.vertexCount());
        for (std::size_t i = 0; i < n; ++i)
          vertexColors_.push_back(i < m.colors.size() ? m.colors[i] : Vec4(1));
      }
    } else {
      const auto& s = static_cast<const SpriteRenderer&>(*e.renderer);
      Mat4 model;
      if (s.billboard) {
        const Vec3 scale = t.lossyScale();
        model = glm::translate(Mat4(1), t.position()) * Mat4(cameraBasis) *
                glm::scale(Mat4(1), Vec3(s.size.x * scale.x, s.size.y * scale.y, 1));
      } else {
        model = t.localToWorldMatrix() * glm::scale(Mat4(1), Vec3(s.size, 1));
      }
      instances_.push_back(MakeInstance(model, s.color, Vec3(0), true));
      cull = false;
    }
    const int index = static_cast<int>(instances_.size()) - 1;
    if (!batches.empty() && firstColor < 0) {
      MeshBatch& last = batches.back();
      if (last.mesh == e.mesh && last.texture == e.texture && last.cullBackFaces == cull &&
          last.firstVertexColor < 0 && last.first + last.count == index) {
        ++last.count;
        continue;
      }
    }
    batches.push_back({e.mesh, e.texture, cull, index, 1, firstColor});
  }
}

bool DrawList::Outlined(const Entry& e) {
  return e.renderer->kind() == RendererKind::Mesh &&
         static_cast<const MeshRenderer&>(*e.renderer).material.outline.w > 0;
}

// Each outlined surface again, grown by the outline's width on every side, drawn from the
// inside without writing depth. The entries are sorted by mesh, so the shells of one mesh make
// one batch.
void DrawList::EmitOutlines() {
  for (const Entry& e : outlinedEntries_) {
    const auto& m = static_cast<const MeshRenderer&>(*e.renderer);
    const Vec4& outline = m.material.outline;
    const Mat4 model = m.transform().localToWorldMatrix();
    // The mesh's own size along each axis (capsules and cylinders are 2 tall).
    const bool tall = m.mesh == PrimitiveMesh::Capsule || m.mesh == PrimitiveMesh::Cylinder;
    Vec3 grow(1);
    for (int i = 0; i < 3; ++i) {
      const float size = glm::length(Vec3(model[i])) * (tall && i == 1 ? 2.0f : 1.0f);
      if (size > 1e-6f) grow[i] = 1 + 2 * outline.w / size;
    }
    instances_.push_back(
        MakeInstance(model * glm::scale(Mat4(1), grow), Vec4(Vec3(outline), 1), Vec3(0), true));
    const int index = static_cast<int>(instances_.size()) - 1;
    if (!opaque_.empty()) {
      MeshBatch& last = opaque_.back();
      if (last.outline && last.mesh == m.mesh && last.first + last.count == index) {
        ++last.count;
        continue;
      }
    }
    MeshBatch b{m.mesh, 0, true, index, 1, -1};
    b.outline = true;
    opaque_.push_back(b);
  }
}

// Builds a ribbon facing the camera, two triangles per segment, so n points give 6 · (n - 1)
// vertices. Fewer than two points or a width of zero or less adds nothing.
void DrawList::AddLine(const LineRenderer& line, const CameraView& view) {
  const int n = line.positionCount();
  if (n < 2 || line.width <= 0) return;
  const float half = 0.5f * line.width;
  // The tangent runs from the previous point to the next, clamped at both ends, so a bend gets an
  // averaged direction. Its cross product with the way to the camera lies across the line as seen;
  // that is near zero when the line points at the camera or its points coincide, and the view's up
  // then stands in.
  auto sideAt = [&](int i) {
    const Vec3 p = line.WorldPoint(i);
    const Vec3 tangent =
        line.WorldPoint(std::min(i + 1, n - 1)) - line.WorldPoint(std::max(i - 1, 0));
    Vec3 side = glm::cross(tangent, view.position - p);
    const float len = glm::length(side);
    side = len > 1e-6f ? side / len : view.up;
    return side * half;
  };
  Vec3 p0 = line.WorldPoint(0);
  Vec3 s0 = sideAt(0);
  for (int i = 1; i < n; ++i) {
    const Vec3 p1 = line.WorldPoint(i);
    const Vec3 s1 = sideAt(i);
    const LineVertex a{p0 - s0, line.color}, b{p0 + s0, line.color}, c{p1 + s1, line.color},
        d{p1 - s1, line.color};
    lines_.insert(lines_.end(), {a, b, c, a, c, d});
    // The next segment starts from this one's end edge, so the ribbon has no gaps at its joints.
    p0 = p1;
    s0 = s1;
  }
}

void DrawList::AddParticles(const ParticleSystem& ps, int texture) {
  const int first = static_cast<int>(particles_.size());
  const bool local = !ps.simulateInWorldSpace;
  const Mat4 m = local ? ps.transform().localToWorldMatrix() : Mat4(1);
  // The floor keeps a lifetime of zero from dividing by zero below. With a lifetime of 4 and an
  // age of 1, k is 0.25, so a size going from 2 to 0 is 1.5.
  const float life = std::max(ps.lifetime, 1e-4f);
  for (int i = 0; i < ps.particleCount(); ++i) {
    const Particle& p = ps.particles()[i];
    const float k = std::clamp(p.age / life, 0.0f, 1.0f);
    const Vec3 pos = local ? Vec3(m * Vec4(p.position, 1)) : p.position;
    particles_.push_back(
        {Vec4(pos, glm::mix(ps.size, ps.endSize, k)), glm::mix(ps.color, ps.endColor, k)});
  }
  particleBatches_.push_back(
      {texture, ps.additive, first, static_cast<int>(particles_.size()) - first});
}

void DrawList::CollectLights(const CameraView& view) {
  lights_ = SceneLights{};
  const RenderRegistry& reg = RenderRegistry::Current();
  if (const RenderSettings* s = reg.settings()) {
    lights_.ambient = Vec3(s->ambientColor);
    // An empty or reversed range leaves fogRange at (0, 0), which means no fog.
    if (s->fog && s->fogEnd > s->fogStart) {
      lights_.fogRange = {s->fogStart, s->fogEnd};
      lights_.fogColor = Vec3(s->fogColor);
    }
  }
  points_.clear();
  bool haveDirectional = false;
  for (const Light* l : reg.lights()) {
    const Vec3 colour = Vec3(l->color) * std::max(l->intensity, 0.0f);
    if (l->lightType == LightType::Directional) {
      // The first directional light in registry order wins; later ones are ignored.
      if (haveDirectional) continue;
      haveDirectional = true;
      lights_.direction = Normalized(l->transform().forward());
      lights_.directionalColor = colour;
      continue;
    }
    const Vec3 p = l->transform().position();
    const float range = std::max(l->range, 1e-3f);
    // The box encloses the light's whole sphere of reach, so a light outside the view still counts
    // if it may reach into it.
    if (!view.frustum.Intersects(BoundingBox::FromCenterExtents(p, Vec3(range)))) continue;
    points_.push_back({DistanceSquared(p, view.position), l->serial(), l});
  }
  // The nearest lights matter most; a stable order keeps the picture still.
  const std::size_t keep = std::min<std::size_t>(points_.size(), kMaxPointLights);
  // Only the first keep elements are put in order; the rest are never read.
  std::partial_sort(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(keep),
                    points_.end(), [](const PointCandidate& a, const PointCandidate& b) {
                      return a.distance != b.distance ? a.distance < b.distance
                                                      : a.serial < b.serial;
                    });
  for (std::size_t i = 0; i < keep; ++i) {
    const Light& l = *points_[i].light;
    lights_.pointPositionRange[i] = Vec4(l.transform().position(), std::max(l.range, 1e-3f));
    lights_.pointColor[i] = Vec3(l.color) * std::max(l.intensity, 0.0f);
  }
  lights_.pointCount = static_cast<int>(keep);
}

}  // namespace lc
