#include "engine/physics/internal/shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace lc::physics_internal {

Primitive MakePrimitive(const Collider& c, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  Primitive p;
  p.kind = c.shape();
  switch (c.shape()) {
    case ColliderShape::Box:
      p.halfExtents = glm::abs(static_cast<const BoxCollider&>(c).size()) * s * 0.5f;
      break;
    case ColliderShape::Sphere:
      p.radius =
          std::abs(static_cast<const SphereCollider&>(c).radius()) * std::max({s.x, s.y, s.z});
      break;
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return MakeCapsulePrimitive(cap.radius(), cap.height(), cap.direction(), scale);
    }
    case ColliderShape::Mesh:
      break;
  }
  return p;
}

Primitive MakeCapsulePrimitive(float radius, float height, int direction, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  Primitive p;
  p.kind = ColliderShape::Capsule;
  p.axis = std::clamp(direction, 0, 2);
  const float across = std::max(s[(p.axis + 1) % 3], s[(p.axis + 2) % 3]);
  p.radius = std::abs(radius) * across;
  p.halfHeight = std::max(0.0f, std::abs(height) * s[p.axis] * 0.5f - p.radius);
  return p;
}

namespace {

std::unique_ptr<btCollisionShape> MakePrimitiveShape(const Primitive& p) {
  switch (p.kind) {
    case ColliderShape::Box:
      return std::make_unique<btBoxShape>(ToBt(p.halfExtents));
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(p.radius);
    case ColliderShape::Capsule:
      if (p.axis == 0) return std::make_unique<btCapsuleShapeX>(p.radius, p.halfHeight * 2);
      if (p.axis == 2) return std::make_unique<btCapsuleShapeZ>(p.radius, p.halfHeight * 2);
      return std::make_unique<btCapsuleShape>(p.radius, p.halfHeight * 2);
    case ColliderShape::Mesh:
      break;
  }
  return nullptr;
}

}  // namespace

// Stops at the first fault. An empty triangle list passes, and BuildShape handles it separately.
std::string CheckMesh(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
  if (triangles.size() % 3 != 0)
    return fmt::format("{} triangle indices is not a multiple of 3", triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size())
      return fmt::format("triangle index {} (item {}) is out of range ({} vertices)", triangles[i],
                         i, vertices.size());
  return {};
}

Vec3 WorldImpl::CenterOf(const Collider& c) {
  switch (c.shape()) {
    case ColliderShape::Box:
      return static_cast<const BoxCollider&>(c).center();
    case ColliderShape::Sphere:
      return static_cast<const SphereCollider&>(c).center();
    case ColliderShape::Capsule:
      return static_cast<const CapsuleCollider&>(c).center();
    case ColliderShape::Mesh:
      break;
  }
  return Vec3(0);
}

btTransform WorldImpl::ShapePose(const Collider& c) {
  const Transform& t = c.transform();
  return ToBt(t.TransformPoint(CenterOf(c)), t.rotation());
}

void WorldImpl::KeepSpareShape(Collider& c, const Primitive& p) {
  InstallAllocationHooks();
  ColliderState& s = StateOf(c);
  if (p.kind == ColliderShape::Mesh || (s.shape && !s.mesh && s.primitive == p)) return;
  for (const SpareShape& spare : s.spares)
    if (spare.primitive == p) return;
  s.spares.reserve(kMaxSpareShapes + 1);
  if (s.spares.size() == kMaxSpareShapes) s.spares.erase(s.spares.begin());
  s.spares.push_back({p, MakePrimitiveShape(p)});
  s.spares.back().shape->setUserPointer(&c);
}

void WorldImpl::BuildShape(Collider& c) {
  InstallAllocationHooks();
  ColliderState& s = StateOf(c);
  const Vec3 scale = c.transform().lossyScale();
  const Primitive p = MakePrimitive(c, scale);
  // The shape in use joins the spares, unless it is a mesh's, which is never taken back.
  if (s.shape && !s.mesh && s.primitive.kind != ColliderShape::Mesh && !(s.primitive == p)) {
    s.spares.reserve(kMaxSpareShapes + 1);
    s.spares.push_back({s.primitive, std::move(s.shape)});
  }
  s.primitive = p;
  s.builtScale = scale;
  s.shapeStale = false;
  s.mesh.reset();
  if (p.kind != ColliderShape::Mesh) {
    const auto spare = std::find_if(s.spares.begin(), s.spares.end(),
                                    [&](const SpareShape& x) { return x.primitive == p; });
    if (spare != s.spares.end()) {
      s.shape = std::move(spare->shape);
      s.spares.erase(spare);
    } else if (!s.shape) {
      s.shape = MakePrimitiveShape(p);
    }
    if (s.spares.size() > kMaxSpareShapes) s.spares.erase(s.spares.begin());
    s.shape->setUserPointer(&c);
    return;
  }
  switch (p.kind) {
    case ColliderShape::Box:
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      break;
    case ColliderShape::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      const std::string problem = CheckMesh(m.vertices(), m.triangles());
      if (!problem.empty())
        log::Error("MeshCollider on {}: {}; it collides with nothing", c.gameObject().Path(),
                   problem);
      if (!problem.empty() || m.triangles().empty()) {
        s.shape = std::make_unique<btEmptyShape>();
        break;
      }
      auto data = std::make_unique<MeshData>();
      data->vertices.reserve(m.vertices().size() * 3);
      for (const Vec3& v : m.vertices()) {
        const Vec3 w = v * scale;
        data->vertices.insert(data->vertices.end(), {w.x, w.y, w.z});
      }
      data->indices = m.triangles();
      data->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(data->indices.size() / 3), data->indices.data(),
          static_cast<int>(3 * sizeof(int)), static_cast<int>(m.vertices().size()),
          data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      auto mesh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
      // No margin: bounds and nav geometry stay the triangles themselves.
      mesh->setMargin(0);
      s.shape = std::move(mesh);
      s.mesh = std::move(data);
      break;
    }
  }
  s.shape->setUserPointer(&c);
}

// For a triangle of a mesh, the innermost wrapper holds a temporary shape without a user pointer,
// so the search climbs to the parents until it meets a tagged shape.
Collider* WorldImpl::ColliderOf(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
  return nullptr;
}

Collider* WorldImpl::ColliderOf(const btCollisionObject* o, int index) {
  const btCollisionShape* shape = o->getCollisionShape();
  // A body with a single collider uses that collider's shape directly (see RebuildBodyShape), so
  // index counts only for a compound.
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(index);
  }
  return static_cast<Collider*>(shape->getUserPointer());
}

}  // namespace lc::physics_internal
