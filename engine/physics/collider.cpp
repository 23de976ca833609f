#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/shapes.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"

namespace lc {

using physics_internal::WorldImpl;

Collider::Collider() : state_(std::make_unique<physics_internal::ColliderState>()) {
  state_->collider = this;
}

// Defaulted here because the header only forward-declares ColliderState, and unique_ptr needs the
// complete type to delete it.
Collider::~Collider() = default;

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger,
             "reports overlaps instead of colliding");
  t.Field("material", &Collider::material_,
          "{dynamicFriction, staticFriction, bounciness, frictionCombine, bounceCombine}");
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (state_->role == physics_internal::Role::None) return;
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->impl().SwitchTrigger(*this);
}

void Collider::MarkShapeChanged() {
  state_->shapeStale = true;
  // Without a role nothing is queued; the stale flag alone records the change.
  if (state_->role == physics_internal::Role::None) return;
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->impl().QueueRebuild(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->impl().RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return state_->body;
}

Bounds Collider::bounds() const {
  const Transform& t = transform();
  const Quat rotation = t.rotation();
  if (shape() == ColliderShape::Mesh) {
    const auto& vertices = static_cast<const MeshCollider*>(this)->vertices();
    if (vertices.empty()) return {t.position(), Vec3(0)};
    // Starts from a real vertex, so the box isn't stretched to take in the origin.
    Bounds b{t.TransformPoint(vertices.front()), Vec3(0)};
    for (const Vec3& v : vertices) b.Encapsulate(t.TransformPoint(v));
    return b;
  }
  const physics_internal::Primitive p = physics_internal::MakePrimitive(*this, t.lossyScale());
  const Vec3 center = t.TransformPoint(WorldImpl::CenterOf(*this));
  const glm::mat3 r = glm::mat3_cast(rotation);
  switch (p.kind) {
    case ColliderShape::Box: {
      // Absolute axes add up their reach: half extents of 1 turned 45 degrees about Y give about
      // 1.41 in x and z.
      const glm::mat3 a{glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2])};
      return {center, a * p.halfExtents};
    }
    case ColliderShape::Capsule: {
      // The core segment's reach per world axis; the round caps then add the radius on all three.
      const Vec3 half = glm::abs(r[p.axis] * p.halfHeight);
      return {center, half + Vec3(p.radius)};
    }
    default:
      return {center, Vec3(p.radius)};
  }
}

GameObject& Collision::gameObject() const {
  return collider->gameObject();
}

Transform& Collision::transform() const {
  return collider->transform();
}

}  // namespace lc
