/*
 * Turns a collider's fields and its transform's scale into a Bullet shape, and maps a shape met in
 * a collision back to its collider. BuildShape takes scaled sizes from MakePrimitive, or checks a
 * mesh with CheckMesh, and leaves the result in the collider's ColliderState, tagged with the user
 * pointer that both ColliderOf overloads read. Scale is baked into the shape, so ShapePose gives
 * only position and rotation, and a change of scale needs a new build.
 */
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
      // A sphere cannot stretch, so the largest of the three scales sets its radius.
      p.radius =
          std::abs(static_cast<const SphereCollider&>(c).radius()) * std::max({s.x, s.y, s.z});
      break;
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      p.axis = std::clamp(cap.direction(), 0, 2);
      const float across = std::max(s[(p.axis + 1) % 3], s[(p.axis + 2) % 3]);
      p.radius = std::abs(cap.radius()) * across;
      // The collider's height includes the caps, while halfHeight reaches only to a cap's centre.
      // On axis 1 with radius 0.5, height 2 and scale (1, 3, 2), across is 2, the radius 1 and
      // halfHeight 3 - 1 = 2. A height too short for its caps gives 0, a plain sphere.
      p.halfHeight = std::max(0.0f, std::abs(cap.height()) * s[p.axis] * 0.5f - p.radius);
      break;
    }
    case ColliderShape::Mesh:
      break;
  }
  return p;
}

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

void WorldImpl::BuildShape(Collider& c) {
  InstallAllocationHooks();
  ColliderState& s = StateOf(c);
  const Vec3 scale = c.transform().lossyScale();
  s.primitive = MakePrimitive(c, scale);
  // Attach, PlaceFollower and Sync compare this with the current scale to decide whether the shape
  // must be rebuilt.
  s.builtScale = scale;
  s.shapeStale = false;
  s.mesh.reset();
  const Primitive& p = s.primitive;
  switch (p.kind) {
    case ColliderShape::Box:
      s.shape = std::make_unique<btBoxShape>(ToBt(p.halfExtents));
      break;
    case ColliderShape::Sphere:
      s.shape = std::make_unique<btSphereShape>(p.radius);
      break;
    case ColliderShape::Capsule:
      if (p.axis == 0) {
        // Bullet's capsule height is the distance between the cap centres, hence twice halfHeight
        // without the radius.
        s.shape = std::make_unique<btCapsuleShapeX>(p.radius, p.halfHeight * 2);
      } else if (p.axis == 2) {
        s.shape = std::make_unique<btCapsuleShapeZ>(p.radius, p.halfHeight * 2);
      } else {
        s.shape = std::make_unique<btCapsuleShape>(p.radius, p.halfHeight * 2);
      }
      break;
    case ColliderShape::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      const std::string problem = CheckMesh(m.vertices(), m.triangles());
      if (!problem.empty())
        log::Error("MeshCollider on {}: {}; it collides with nothing", c.gameObject().Path(),
                   problem);
      if (!problem.empty() || m.triangles().empty()) {
        // Attach and the tagging below need a shape even when there are no usable triangles, so an
        // empty one stands in.
        s.shape = std::make_unique<btEmptyShape>();
        break;
      }
      auto data = std::make_unique<MeshData>();
      data->vertices.reserve(m.vertices().size() * 3);
      for (const Vec3& v : m.vertices()) {
        // The signed scale is used here, unlike in MakePrimitive, so a mirrored mesh really is
        // mirrored.
        const Vec3 w = v * scale;
        data->vertices.insert(data->vertices.end(), {w.x, w.y, w.z});
      }
      data->indices = m.triangles();
      // Bullet keeps pointers into these vectors rather than copies, so they must be complete by
      // now and must not grow later. MeshData has to live as long as the shape, which is why
      // s.mesh takes it below.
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
