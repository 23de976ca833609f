#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/physics_world.h"

namespace lc {

using physics_internal::ToBt;
using physics_internal::WorldImpl;

// This accessor and the two below go through the collider, so a hit without one gives null.
GameObject* RaycastHit::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

namespace Physics {

namespace {

// With no physics world every query finds nothing.
WorldImpl* Impl() {
  PhysicsWorld* w = PhysicsWorld::CurrentOrNull();
  return w ? &w->impl() : nullptr;
}

// A capsule shape along Y, and the pose that lays it from point0 to point1.
btTransform CapsulePose(const Vec3& point0, const Vec3& point1) {
  // For (0,0,0) and (2,0,0) the origin is (1,0,0) and the rotation turns +Y onto +X.
  const Vec3 axis = point1 - point0;
  const float len = glm::length(axis);
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(ToBt((point0 + point1) * 0.5f));
  // Coincident points have no direction and would divide by zero; the identity rotation stays,
  // which suits a capsule of zero height.
  if (len > 1e-6f) pose.setRotation(shortestArcQuat(btVector3(0, 1, 0), ToBt(axis / len)));
  return pose;
}

// Raises a zero radius to 0.0001 so the shape keeps some size. Callers turn away negative and NaN
// radii first, because this would turn a negative one into a tiny valid query.
float QueryRadius(float r) {
  return std::max(r, 1e-4f);
}

}  // namespace

std::uint32_t DefaultRaycastLayers() {
  // Inverts the mask: if that layer were number 2, bit 2 would be clear and every other bit set.
  return ~ProjectSettings::Current().GetMask({"Ignore Raycast"});
}

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             std::uint32_t layerMask, QueryTriggers triggers) {
  WorldImpl* w = Impl();
  // With no world the short circuit returns false and leaves hit as the caller passed it.
  return w && w->RaycastClosest(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
             QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
             QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, std::uint32_t layerMask,
              QueryTriggers triggers) {
  // The raw difference serves as direction and its length as the limit: (0,0,0) to (3,4,0) casts
  // along (3,4,0) for at most 5.
  return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
               float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
  WorldImpl* w = Impl();
  if (!w) {
    // Cleared here so that a reused vector doesn't keep hits from an earlier call.
    out.clear();
    return 0;
  }
  return w->RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
}

int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance,
               std::uint32_t layerMask, QueryTriggers triggers) {
  return RaycastAll(ray.origin, ray.direction, out, maxDistance, layerMask, triggers);
}

int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                  std::uint32_t layerMask, QueryTriggers triggers) {
  out.clear();
  WorldImpl* w = Impl();
  if (!w || !(radius >= 0)) return 0;
  return w->OverlapSphere(center, QueryRadius(radius), layerMask, triggers, &out);
}

bool CheckSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                 QueryTriggers triggers) {
  WorldImpl* w = Impl();
  if (!w || !(radius >= 0)) return false;
  return w->OverlapSphere(center, QueryRadius(radius), layerMask, triggers, nullptr) > 0;
}

int OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                   std::vector<Collider*>& out, std::uint32_t layerMask, QueryTriggers triggers) {
  out.clear();
  WorldImpl* w = Impl();
  if (!w || !(radius >= 0)) return 0;
  const btCapsuleShape capsule(QueryRadius(radius), glm::length(point1 - point0));
  return w->Overlap(capsule, CapsulePose(point0, point1), layerMask, triggers, &out);
}

bool CheckCapsule(const Vec3& point0, const Vec3& point1, float radius, std::uint32_t layerMask,
                  QueryTriggers triggers) {
  WorldImpl* w = Impl();
  if (!w || !(radius >= 0)) return false;
  const btCapsuleShape capsule(QueryRadius(radius), glm::length(point1 - point0));
  return w->Overlap(capsule, CapsulePose(point0, point1), layerMask, triggers, nullptr) > 0;
}

bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
  WorldImpl* w = Impl();
  if (!w || !(radius >= 0)) return false;
  const btSphereShape sphere(QueryRadius(radius));
  btTransform from;
  from.setIdentity();
  from.setOrigin(ToBt(origin));
  // The sphere starts centred on origin; the early return above leaves hit untouched.
  return w->Sweep(sphere, from, direction, maxDistance, layerMask, triggers, hit);
}

bool CapsuleCast(const Vec3& point0, const Vec3& point1, float radius, const Vec3& direction,
                 RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                 QueryTriggers triggers) {
  WorldImpl* w = Impl();
  if (!w || !(radius >= 0)) return false;
  const btCapsuleShape capsule(QueryRadius(radius), glm::length(point1 - point0));
  return w->Sweep(capsule, CapsulePose(point0, point1), direction, maxDistance, layerMask, triggers,
                  hit);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Without a world the request is dropped, not kept for a world made later.
  if (WorldImpl* w = Impl()) w->SetIgnore(a, b, ignore);
}

bool GetIgnoreCollision(const Collider& a, const Collider& b) {
  WorldImpl* w = Impl();
  return w && w->IsIgnored(a, b);
}

void SyncTransforms() {
  if (WorldImpl* w = Impl()) w->Sync();
}

void PrepareQueries() {
  if (WorldImpl* w = Impl()) w->PrepareQueries();
}

}  // namespace Physics
}  // namespace lc
