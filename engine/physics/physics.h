#pragma once
// Scene queries against the current PhysicsWorld. Layer masks are 32-bit (bit i = layer i);
// triggers are only hit when asked for. A cast that starts inside a collider does not report
// that collider. Queries see colliders as they stood at the last physics step (or the last
// SyncTransforms()): colliders moved since then are found at their old place until the next one.
// Results that come back as sets are ordered by distance, then by the collider's serial, so the
// same scene always gives the same order.
//
// Queries on several threads at once: after PrepareQueries(), and until anything changes the
// physics world (a step, a sync, a collider or body added, removed, enabled, resized or moved),
// the rays (Raycast, Linecast, RaycastAll) and the overlaps (OverlapSphere, CheckSphere,
// OverlapCapsule, CheckCapsule) only read it, so any number of threads may cast them at once and
// each gets what it would have got alone, in the same order. Each caller passes its own `out`
// list. The sweeps (SphereCast, CapsuleCast) stay on the world's thread.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace lc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};      // of the surface hit, facing the caster
  float distance = 0;  // along the cast from its origin
  Collider* collider = nullptr;
  int triangleIndex = -1;  // for mesh colliders

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr std::uint32_t kAllLayers = ~0u;
// Every layer but the one named "Ignore Raycast".
std::uint32_t DefaultRaycastLayers();

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
             QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
             std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
// The first hit between two points.
bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
              std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
// One hit per collider struck (its nearest), nearest first. `out` is cleared first; keep it
// between calls so it does not allocate.
int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
               float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Ignore);
int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
               std::uint32_t layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Ignore);

// Colliders touching the sphere, nearest first (by how deep the sphere reaches into each).
int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                  std::uint32_t layerMask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Ignore);
bool CheckSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);
// A capsule from the centre of one cap sphere to the other's.
int OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                   std::vector<Collider*>& out, std::uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Ignore);
bool CheckCapsule(const Vec3& point0, const Vec3& point1, float radius,
                  std::uint32_t layerMask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Ignore);

// The first collider a moving sphere (or capsule) would touch; `hit.distance` is how far the
// shape travels, `hit.point` where it touches. Colliders it overlaps at the start are skipped.
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                QueryTriggers triggers = QueryTriggers::Ignore);
bool CapsuleCast(const Vec3& point0, const Vec3& point1, float radius, const Vec3& direction,
                 RaycastHit& hit, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);

// Stops (or restores) contacts between two colliders; queries still see both.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

// Brings the colliders up to their transforms now instead of at the next step.
void SyncTransforms();

// Brings up to date now what the queries would otherwise build at their first call (the
// scenery's trees, the moving objects' grid and bounds, colliders waiting for a new shape), so
// that the queries that follow may run on several threads. Cheap when nothing changed.
void PrepareQueries();

}  // namespace Physics
}  // namespace lc
