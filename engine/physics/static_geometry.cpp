// Collider geometry as world-space triangles: for the navigation mesh build and debug lines.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/shapes.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"

namespace lc {

using namespace physics_internal;

namespace {

constexpr int kSegments = 12;  // around the axis
constexpr int kCapRings = 3;   // from a cap's pole to its equator

// Appends a triangle of a convex shell, wound so its normal points away from `inside`.
void AddOutward(std::vector<Vec3>& v, std::vector<int>& t, int i0, int i1, int i2,
                const Vec3& inside) {
  const Vec3 n = glm::cross(v[i1] - v[i0], v[i2] - v[i0]);
  const Vec3 centroid = (v[i0] + v[i1] + v[i2]) / 3.0f;
  if (glm::dot(n, centroid - inside) < 0) std::swap(i1, i2);
  t.insert(t.end(), {i0, i1, i2});
}

void AppendBox(const BoxCollider& box, std::vector<Vec3>& v, std::vector<int>& t) {
  const Transform& tr = box.transform();
  const Vec3 h = glm::abs(box.size()) * 0.5f;
  const int base = static_cast<int>(v.size());
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    v.push_back(tr.TransformPoint(box.center() + corner));
  }
  const Vec3 inside = tr.TransformPoint(box.center());
  // Each face: the four corners sharing one bit value.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      int quad[4];
      int n = 0;
      for (int i = 0; i < 8; ++i)
        if (((i >> axis) & 1) == side) quad[n++] = base + i;
      // quad holds corners in bit order: 0-1-3-2 goes round the face.
      AddOutward(v, t, quad[0], quad[1], quad[3], inside);
      AddOutward(v, t, quad[0], quad[3], quad[2], inside);
    }
  }
}

// A capsule (a sphere when halfHeight is 0) as rings of quads between two poles.
void AppendCapsule(const btTransform& pose, const Primitive& p, std::vector<Vec3>& v,
                   std::vector<int>& t) {
  Vec3 w(0), u(0), s(0);
  w[p.axis] = 1;
  u[(p.axis + 1) % 3] = 1;
  s[(p.axis + 2) % 3] = 1;
  const int base = static_cast<int>(v.size());
  auto put = [&](const Vec3& local) { v.push_back(ToVec3(pose(ToBt(local)))); };
  put(w * (p.halfHeight + p.radius));  // top pole
  const int rings = kCapRings * 2;     // top cap rings, then bottom cap rings (equators doubled)
  for (int r = 1; r <= rings; ++r) {
    const bool top = r <= kCapRings;
    const int k = top ? r : r - 1;  // 1..kCapRings, then kCapRings..(2*kCapRings - 1)
    const float angle = glm::pi<float>() * 0.5f * static_cast<float>(k) / kCapRings;
    const float up = std::cos(angle) * p.radius;
    const float out = std::sin(angle) * p.radius;
    const float offset = top ? p.halfHeight : -p.halfHeight;
    for (int i = 0; i < kSegments; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
      put(w * (offset + up) + (u * std::cos(a) + s * std::sin(a)) * out);
    }
  }
  put(-w * (p.halfHeight + p.radius));  // bottom pole
  const int bottom = static_cast<int>(v.size()) - 1;
  auto ring = [&](int r, int i) { return base + 1 + (r - 1) * kSegments + (i % kSegments); };
  auto insideOf = [&](int index) {
    // The nearest point of the capsule's axis segment lies inside the shell.
    const Vec3 local = ToVec3(pose.inverse()(ToBt(v[index])));
    const float along = std::clamp(local[p.axis], -p.halfHeight, p.halfHeight);
    return ToVec3(pose(ToBt(w * along)));
  };
  for (int i = 0; i < kSegments; ++i) {
    AddOutward(v, t, base, ring(1, i), ring(1, i + 1), insideOf(base));
    AddOutward(v, t, bottom, ring(rings, i + 1), ring(rings, i), insideOf(bottom));
    for (int r = 1; r < rings; ++r) {
      if (r == kCapRings && p.halfHeight <= 0) continue;  // a sphere has no side wall
      const int a = ring(r, i), b = ring(r, i + 1), c = ring(r + 1, i), d = ring(r + 1, i + 1);
      AddOutward(v, t, a, c, d, insideOf(a));
      AddOutward(v, t, a, d, b, insideOf(a));
    }
  }
}

void AppendMesh(const MeshCollider& mesh, std::vector<Vec3>& v, std::vector<int>& t) {
  if (!CheckMesh(mesh.vertices(), mesh.triangles()).empty()) return;
  const Transform& tr = mesh.transform();
  const int base = static_cast<int>(v.size());
  for (const Vec3& p : mesh.vertices()) v.push_back(tr.TransformPoint(p));
  // A mirroring transform turns the winding inside out; turn it back.
  const bool mirrored = glm::determinant(glm::mat3(tr.localToWorldMatrix())) < 0;
  const auto& tri = mesh.triangles();
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
    const int a = base + tri[i], b = base + tri[i + 1], c = base + tri[i + 2];
    if (mirrored) {
      t.insert(t.end(), {a, c, b});
    } else {
      t.insert(t.end(), {a, b, c});
    }
  }
}

void AppendCollider(const Collider& c, std::vector<Vec3>& v, std::vector<int>& t) {
  switch (c.shape()) {
    case ColliderShape::Box:
      AppendBox(static_cast<const BoxCollider&>(c), v, t);
      break;
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
      Primitive p = MakePrimitive(c, c.transform().lossyScale());
      if (c.shape() == ColliderShape::Sphere) p.axis = 1;
      AppendCapsule(WorldImpl::ShapePose(c), p, v, t);
      break;
    }
    case ColliderShape::Mesh:
      AppendMesh(static_cast<const MeshCollider&>(c), v, t);
      break;
  }
}

}  // namespace

void PhysicsWorld::CollectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                                         std::uint32_t layerMask) const {
  vertices.clear();
  triangles.clear();
  std::vector<const Collider*> statics;
  for (const ColliderState* s : impl_->colliders())
    if (s->role == Role::Static && !s->collider->isTrigger() &&
        ((layerMask >> (s->collider->gameObject().layer() & 31)) & 1u))
      statics.push_back(s->collider);
  // Serial order: the same scene gives the same triangles, whatever order colliders came in.
  std::sort(statics.begin(), statics.end(),
            [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
  for (const Collider* c : statics) AppendCollider(*c, vertices, triangles);
}

void PhysicsWorld::CollectDebugLines(std::vector<PhysicsDebugLine>& out) const {
  out.clear();
  std::vector<Vec3> v;
  std::vector<int> t;
  for (const ColliderState* s : impl_->colliders()) {
    v.clear();
    t.clear();
    AppendCollider(*s->collider, v, t);
    const Vec3 color = s->collider->isTrigger()  ? Vec3(0.2f, 1.0f, 0.2f)
                       : s->role == Role::Static ? Vec3(0.8f)
                                                 : Vec3(0.3f, 0.6f, 1.0f);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
      for (int e = 0; e < 3; ++e) out.push_back({v[t[i + e]], v[t[i + (e + 1) % 3]], color});
  }
}

}  // namespace lc
