/*
 * Connects an agent component to its slot in the world's Detour crowd. Setters clamp and store
 * values, and those that the crowd copies raise paramsDirty_ instead of writing to the crowd at
 * once. Enabling joins the crowd and disabling leaves it; in between, index_ leads to the live
 * agent, from which positions, velocities and corners are read. Changes to the goal update the
 * component's own fields first and then go through NavCrowd::RequestTarget.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_crowd_update.h"
#include "engine/nav/nav_detour.h"

namespace lc {
namespace {

// Null when there is no world, no crowd or the agent has no slot (a negative index). Callers index
// the crowd without further checks once this returns non-null.
NavMeshWorld::Impl* CrowdOf(int index) {
  NavMeshWorld* w = NavMeshWorld::CurrentOrNull();
  return w && index >= 0 && w->impl().crowd ? &w->impl() : nullptr;
}

}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed, "m/s, >= 0");
  t.Property("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::SetAngularSpeed,
             "degrees/s, >= 0");
  t.Property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::SetAcceleration,
             "m/s², >= 0");
  t.Property("radius", &NavMeshAgent::radius, &NavMeshAgent::SetRadius, "m, > 0");
  t.Property("height", &NavMeshAgent::height, &NavMeshAgent::SetHeight, "m, > 0");
  t.Property("stoppingDistance", &NavMeshAgent::stoppingDistance,
             &NavMeshAgent::SetStoppingDistance, "m, >= 0");
  t.Property("autoBraking", &NavMeshAgent::autoBraking, &NavMeshAgent::SetAutoBraking,
             "slow down before the destination");
  t.Property("avoidancePriority", &NavMeshAgent::avoidancePriority,
             &NavMeshAgent::SetAvoidancePriority, "0 (most important) .. 99");
  t.Property("updatePosition", &NavMeshAgent::updatePosition, &NavMeshAgent::SetUpdatePosition,
             "the agent moves its object");
  t.Property("updateRotation", &NavMeshAgent::updateRotation, &NavMeshAgent::SetUpdateRotation,
             "the agent turns its object toward its velocity");
  t.Property("updateUpAxis", &NavMeshAgent::updateUpAxis, &NavMeshAgent::SetUpdateUpAxis,
             "the object stands upright on the mesh");
  t.Property("areaMask", &NavMeshAgent::areaMask, &NavMeshAgent::SetAreaMask,
             "bit per walkable area; -1: all");
  t.Method("ResetPath", &NavMeshAgent::ResetPath);
}

void NavMeshAgent::Warn(const char* field, float value, const char* limit) const {
  log::Warn("NavMeshAgent on {}: {} {} is out of range ({}); clamped", gameObject().Path(), field,
            value, limit);
}

// Settings: a real change marks the crowd's copy stale. The AI writes them every frame, so an
// unchanged value must cost nothing.
#define LC_NAV_SETTER(Name, member, lo, hi, limit) \
  void NavMeshAgent::Set##Name(float v) {          \
    if (!(v >= lo && v <= hi)) {                   \
      Warn(#member, v, limit);                     \
      v = std::clamp(v == v ? v : lo, lo, hi);     \
    }                                              \
    if (member##_ == v) return;                    \
    member##_ = v;                                 \
    paramsDirty_ = true;                           \
  }
// The range test is negated so that NaN fails it too, and NaN then becomes the lower limit because
// clamp cannot order it. A speed of -3 becomes 0, and 20000 becomes 10000. The comparison with the
// stored value comes after clamping, so repeating the same bad value warns again but does not mark
// the parameters stale.
LC_NAV_SETTER(Speed, speed, 0.f, 1e4f, ">= 0")
LC_NAV_SETTER(Acceleration, acceleration, 0.f, 1e5f, ">= 0")
LC_NAV_SETTER(Radius, radius, 1e-3f, 1e3f, "> 0")
LC_NAV_SETTER(Height, height, 1e-3f, 1e3f, "> 0")
#undef LC_NAV_SETTER

void NavMeshAgent::SetAngularSpeed(float v) {
  if (!(v >= 0)) {
    Warn("angularSpeed", v, ">= 0");
    v = 0;
  }
  // Leaves paramsDirty_ alone: a new turning speed does not make the crowd's copy stale.
  angularSpeed_ = v;
}

void NavMeshAgent::SetStoppingDistance(float v) {
  if (!(v >= 0)) {
    Warn("stoppingDistance", v, ">= 0");
    v = 0;
  }
  if (stoppingDistance_ == v) return;
  // A longer stopping distance may mean we are already there; a shorter one walks on.
  if (v < stoppingDistance_ && arrived_) {
    stoppingDistance_ = v;
    if (NavMeshWorld::Impl* w = CrowdOf(index_)) NavCrowd::RequestTarget(*w, *this);
    return;
  }
  stoppingDistance_ = v;
}

void NavMeshAgent::SetAvoidancePriority(int v) {
  if (v < 0 || v > 99) {
    Warn("avoidancePriority", static_cast<float>(v), "0..99");
    v = std::clamp(v, 0, 99);
  }
  if (avoidancePriority_ == v) return;
  avoidancePriority_ = v;
  paramsDirty_ = true;
}

void NavMeshAgent::SetAreaMask(int mask) {
  if (areaMask_ == mask) return;
  areaMask_ = mask;
  paramsDirty_ = true;
}

void NavMeshAgent::OnEnable() {
  NavMeshWorld* world = NavMeshWorld::CurrentOrNull();
  if (!world) {
    join_ = NavJoinResult::NoNavMesh;
    return;
  }
  auto& enabled = world->impl().enabled;
  // The list stays sorted by serial, so the insertion point is found by binary search. The test
  // after it keeps an agent that is already listed from being inserted twice.
  auto it = std::lower_bound(
      enabled.begin(), enabled.end(), this,
      [](const NavMeshAgent* x, const NavMeshAgent* y) { return x->serial() < y->serial(); });
  if (it == enabled.end() || *it != this) enabled.insert(it, this);
  NavCrowd::Join(world->impl(), *this);
}

void NavMeshAgent::OnDisable() {
  hasPath_ = false;
  arrived_ = false;
  coasting_ = false;
  join_ = NavJoinResult::NotEnabled;
  NavMeshWorld* world = NavMeshWorld::CurrentOrNull();
  if (!world) {
    // With no world there is no crowd to leave, but the old index must still go, or it would point
    // into the crowd of a world made later.
    index_ = -1;
    return;
  }
  NavCrowd::Leave(world->impl(), *this);
  std::erase(world->impl().enabled, this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  // An agent can hold a slot and yet be off the mesh, in the invalid state; it is refused before
  // its current goal is touched.
  if (!w || w->crowd->getAgent(index_)->state == DT_CROWDAGENT_STATE_INVALID) return false;
  dtQueryFilter scratch;
  dtPolyRef ref = 0;
  float nearest[3];
  w->query->findNearestPoly(Ptr(target), Ptr(w->placementExtents),
                            w->AreaFilter(areaMask_, scratch), &ref, nearest);
  if (!ref) return false;
  // The snapped point is kept rather than the requested one, so destination() can differ from the
  // argument. When no polygon is found, the previous destination and path stay in force.
  destination_ = ToVec3(nearest);
  hasPath_ = true;
  NavCrowd::RequestTarget(*w, *this);
  return true;
}

Vec3 NavMeshAgent::destination() const {
  return hasPath_ ? destination_ : nextPosition();
}

void NavMeshAgent::ResetPath() {
  // Cleared before the request, so that RequestTarget sees an agent without a path.
  hasPath_ = false;
  if (NavMeshWorld::Impl* w = CrowdOf(index_)) NavCrowd::RequestTarget(*w, *this);
}

bool NavMeshAgent::pathPending() const {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  // A stopped agent never counts as pending, even though it keeps its path.
  if (!w || !hasPath_ || isStopped_) return false;
  const unsigned char s = w->crowd->getAgent(index_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  // Zero also means "no path" or "not in a crowd", so on its own it does not prove arrival.
  if (!w || !hasPath_) return 0;
  const dtCrowdAgent& ag = *w->crowd->getAgent(index_);
  const Vec3 pos = ToVec3(ag.npos);
  if (arrived_ || coasting_) return glm::distance(pos, pathEnd_);
  // Until the crowd has a valid target and corners to follow, the straight line to the destination
  // stands in for the path length.
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0)
    return glm::distance(pos, destination_);
  // Adds up the legs through the corners the crowd knows, which may cover only the next stretch of
  // the path. From (0,0,0) through (3,0,0) and (3,0,4) the legs give 3 + 4 = 7; if the last corner
  // is not the path's end and the destination is (3,0,10), the straight remainder adds 6, making
  // 13. Bends beyond the last known corner are not counted, so the result can be too short.
  Vec3 from = pos;
  float d = 0;
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vec3 c = ToVec3(&ag.cornerVerts[i * 3]);
    d += glm::distance(from, c);
    from = c;
  }
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    d += glm::distance(from, destination_);
  return d;
}

void NavMeshAgent::SetStopped(bool stopped) {
  if (isStopped_ == stopped) return;
  // hasPath_ and destination_ are untouched, so resuming can request the same goal again.
  isStopped_ = stopped;
  if (NavMeshWorld::Impl* w = CrowdOf(index_)) NavCrowd::RequestTarget(*w, *this);
}

Vec3 NavMeshAgent::velocity() const {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  return w ? ToVec3(w->crowd->getAgent(index_)->vel) : Vec3(0);
}

void NavMeshAgent::SetVelocity(const Vec3& v) {
  // Written straight into the crowd's agent and not kept in the component, so the call has no
  // effect outside a crowd.
  if (NavMeshWorld::Impl* w = CrowdOf(index_))
    dtVcopy(w->crowd->getEditableAgent(index_)->vel, Ptr(v));
}

Vec3 NavMeshAgent::desiredVelocity() const {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  // Detour's nvel is the velocity after obstacle avoidance; dvel is the one steering asked for
  // before it.
  return w ? ToVec3(w->crowd->getAgent(index_)->nvel) : Vec3(0);
}

Vec3 NavMeshAgent::steeringTarget() const {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  if (!w) return transform().position();
  const dtCrowdAgent& ag = *w->crowd->getAgent(index_);
  if (!hasPath_) return ToVec3(ag.npos);
  // Follows the same order of cases as remainingDistance, so both describe the same stage of the
  // walk.
  if (arrived_ || coasting_) return pathEnd_;
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.ncorners > 0)
    return ToVec3(ag.cornerVerts);
  return destination_;
}

bool NavMeshAgent::Warp(const Vec3& position) {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  if (!w) return false;
  dtCrowdAgent* ag = w->crowd->getEditableAgent(index_);
  dtPolyRef ref = 0;
  float nearest[3];
  // Searches with the filter the crowd holds for this agent. Nothing is changed until a polygon is
  // found, so a failed warp leaves the agent where it was.
  w->query->findNearestPoly(Ptr(position), Ptr(w->placementExtents),
                            w->crowd->getFilter(ag->params.queryFilterType), &ref, nearest);
  if (!ref) return false;
  // What dtCrowd::addAgent does for a fresh agent, in place, so the slot is kept.
  ag->corridor.reset(ref, nearest);
  ag->boundary.reset();
  // The crowd step keeps its own walls apart from the agent's boundary, so both are reset;
  // otherwise walls from the old place could still constrain the agent.
  w->update->ResetWalls(index_);
  ag->topologyOptTime = 0;
  // Neighbours and corners were gathered at the old position and would mislead steering or
  // distance queries made before the next step.
  ag->nneis = 0;
  ag->ncorners = 0;
  dtVcopy(ag->npos, nearest);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  // Also brings back an agent that was in the invalid state, so SetDestination accepts it from
  // here on.
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  hasPath_ = false;
  NavCrowd::RequestTarget(*w, *this);
  lastWritten_ = ToVec3(nearest);
  if (updatePosition_) {
    transform().SetPosition(lastWritten_);
    // Read back because the transform may not return exactly the value it was given, for example
    // after rounding.
    lastWritten_ = transform().position();
  }
  return true;
}

Vec3 NavMeshAgent::nextPosition() const {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  return w ? ToVec3(w->crowd->getAgent(index_)->npos) : transform().position();
}

bool NavMeshAgent::isOnNavMesh() const {
  NavMeshWorld::Impl* w = CrowdOf(index_);
  return w && w->crowd->getAgent(index_)->state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace lc
