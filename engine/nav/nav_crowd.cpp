// The crowd side of the agents: joining and leaving, handing settings to Detour, and the
// per-frame step around dtCrowd::update.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_crowd_update.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_mesh_agent.h"

namespace lc {
namespace {

// Closer than this to the destination counts as there, whatever the stopping distance.
constexpr float kArrivalSlack = 0.01f;
constexpr float kZero[3] = {0, 0, 0};

// Where a braking agent comes to rest: a little inside the stopping distance, since callers
// test "within it" once the agent stands.
float RestDistance(const NavMeshAgent& a) {
  return std::max(a.stoppingDistance() * 0.9f, kArrivalSlack * 0.5f);
}

bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Along the known corners; the last leg is straight when the corners do not reach the end.
float CornerDistance(const dtCrowdAgent& ag, const Vec3& destination) {
  Vec3 from = ToVec3(ag.npos);
  float d = 0;
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vec3 c = ToVec3(&ag.cornerVerts[i * 3]);
    d += glm::distance(from, c);
    from = c;
  }
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    d += glm::distance(from, destination);
  return d;
}

Vec3 LastCorner(const dtCrowdAgent& ag, const Vec3& fallback) {
  return ag.ncorners > 0 ? ToVec3(&ag.cornerVerts[(ag.ncorners - 1) * 3]) : fallback;
}

// Turns `rot` towards the velocity at the agent's angular speed; false when there is nothing to
// turn to (the rotation is then left alone).
bool Turn(const NavMeshAgent& a, Quat& rot, const Vec3& velocity, float dt) {
  const Vec3 flat(velocity.x, 0, velocity.z);
  if (glm::dot(flat, flat) < 1e-6f) return false;
  const float maxStep = a.angularSpeed() * dt;
  if (a.updateUpAxis()) {
    rot = RotateTowards(rot, LookRotation(flat, kUp), maxStep);
    return true;
  }
  const Vec3 up = rot * kUp;
  const Vec3 fwd = rot * kForward;
  const Vec3 want = velocity - up * glm::dot(velocity, up);
  const Vec3 have = fwd - up * glm::dot(fwd, up);
  if (glm::dot(want, want) < 1e-6f || glm::dot(have, have) < 1e-6f) return false;
  const float angle = std::clamp(SignedAngle(have, want, up), -maxStep, maxStep);
  rot = AngleAxis(angle, up) * rot;
  return true;
}

struct FinishContext {
  NavMeshWorld::Impl* w;
  float dt;
};

}  // namespace

void NavCrowd::FillParams(NavMeshWorld::Impl& w, const NavMeshAgent& a, dtCrowdAgentParams& p) {
  const NavCrowdSettings& s = w.settings.crowd;
  std::memset(&p, 0, sizeof p);
  p.radius = a.radius_;
  p.height = a.height_;
  p.maxAcceleration = a.acceleration_;
  p.maxSpeed = a.speed_;
  p.collisionQueryRange = a.radius_ * s.collisionQueryRadii;
  const bool shortcut = s.pathOptimizationRadii > 0;
  p.pathOptimizationRange = a.radius_ * (shortcut ? s.pathOptimizationRadii : 30.f);
  // Detour has no priority: a less important agent (higher number) keeps farther apart, so the
  // important one walks its line and the others give way.
  p.separationWeight = s.separation ? 2.0f * static_cast<float>(a.avoidancePriority_) / 99.f : 0;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_TOPO;
  if (s.separation) p.updateFlags |= DT_CROWD_SEPARATION;
  if (shortcut) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = w.CrowdFilterFor(a.areaMask_);
  p.userData = const_cast<NavMeshAgent*>(&a);
}

void NavCrowd::Join(NavMeshWorld::Impl& w, NavMeshAgent& a) {
  a.index_ = -1;
  if (!w.crowd) {
    a.join_ = NavJoinResult::NoNavMesh;
    return;
  }
  dtCrowdAgentParams p;
  FillParams(w, a, p);
  const Vec3 pos = a.transform().position();
  const int idx = w.crowd->addAgent(Ptr(pos), &p);
  if (idx < 0) {
    a.join_ = NavJoinResult::CrowdFull;
    if (!w.loggedFull) {
      w.loggedFull = true;
      log::Warn("navigation crowd is full ({} agents): {} has no agent (raise crowd.maxAgents)",
                w.settings.crowd.maxAgents, a.gameObject().Path());
    }
    return;
  }
  w.slots[static_cast<std::size_t>(idx)] = &a;
  w.update->Joined(*w.crowd, idx);
  a.index_ = idx;
  a.join_ = NavJoinResult::Joined;
  a.paramsDirty_ = false;
  a.lastWritten_ = pos;
  RequestTarget(w, a);
}

void NavCrowd::Leave(NavMeshWorld::Impl& w, NavMeshAgent& a) {
  if (a.index_ >= 0 && w.crowd) {
    w.crowd->removeAgent(a.index_);
    w.update->Left(a.index_);
    w.slots[static_cast<std::size_t>(a.index_)] = nullptr;
  }
  a.index_ = -1;
}

void NavCrowd::RequestTarget(NavMeshWorld::Impl& w, NavMeshAgent& a) {
  if (a.index_ < 0) return;
  a.arrived_ = false;
  a.coasting_ = false;
  if (!a.hasPath_) {
    w.crowd->resetMoveTarget(a.index_);
    return;
  }
  if (a.isStopped_) {
    w.crowd->requestMoveVelocity(a.index_, kZero);
    return;
  }
  dtQueryFilter scratch;
  dtPolyRef ref = 0;
  float nearest[3];
  w.query->findNearestPoly(Ptr(a.destination_), Ptr(w.placementExtents),
                           w.AreaFilter(a.areaMask_, scratch), &ref, nearest);
  if (!ref) {  // the mesh changed under the destination
    a.hasPath_ = false;
    w.crowd->resetMoveTarget(a.index_);
    return;
  }
  a.destination_ = ToVec3(nearest);
  w.crowd->requestMoveTarget(a.index_, ref, nearest);
}

// Arrival, then the turn towards the new velocity, of the agent at crowd index `idx` once it has
// moved: this agent's state alone, so any worker may run it.
void NavCrowd::Finish(void* context, int idx) {
  const FinishContext& c = *static_cast<const FinishContext*>(context);
  NavMeshWorld::Impl& w = *c.w;
  NavMeshAgent* a = w.slots[static_cast<std::size_t>(idx)];
  if (!a) return;
  dtCrowd& crowd = *w.crowd;
  dtCrowdAgent* ag = crowd.getEditableAgent(idx);
  if (a->hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    a->hasPath_ = false;
    crowd.resetMoveTarget(idx);
  }
  if (a->hasPath_ && !a->isStopped_ && !a->arrived_ && !Pending(*ag)) {
    const float remaining = a->coasting_ ? glm::distance(ToVec3(ag->npos), a->pathEnd_)
                                         : CornerDistance(*ag, a->destination_);
    // Auto braking starts once the agent's deceleration would just bring it to rest at the
    // stopping distance, on the last straight leg only (braking does not steer).
    const bool lastLeg = ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END);
    const float speed2 = dtVlenSqr(ag->vel);
    const float braking =
        a->autoBraking_ && lastLeg && a->acceleration_ > 0 ? speed2 / (2 * a->acceleration_) : 0;
    if ((braking > 0 && remaining <= RestDistance(*a) + braking) ||
        remaining <= std::max(a->stoppingDistance_, kArrivalSlack)) {
      if (!a->coasting_) a->pathEnd_ = LastCorner(*ag, a->destination_);
      a->arrived_ = true;
      a->coasting_ = false;
      if (!a->autoBraking_) {
        crowd.requestMoveVelocity(idx, kZero);
        dtVset(ag->vel, 0, 0, 0);
      }
    }
  }
  if (a->updateRotation_) {
    NavCrowdTurn& turn = w.turns[static_cast<std::size_t>(idx)];
    turn.changed = Turn(*a, turn.rotation, ToVec3(ag->vel), c.dt);
  }
}

void NavCrowd::Step(NavMeshWorld::Impl& w, float dt) {
  dtCrowd& crowd = *w.crowd;

  // 1. Changed settings and moves made by others reach the crowd.
  for (NavMeshAgent* a : w.enabled) {
    if (a->index_ < 0) continue;
    if (a->paramsDirty_) {
      dtCrowdAgentParams p;
      FillParams(w, *a, p);
      crowd.updateAgentParameters(a->index_, &p);
      a->paramsDirty_ = false;
    }
    dtCrowdAgent* ag = crowd.getEditableAgent(a->index_);
    // The rotation the turn starts from: nothing in the step moves the object before it turns.
    NavCrowdTurn& turn = w.turns[static_cast<std::size_t>(a->index_)];
    turn.changed = false;
    if (a->updateRotation_) turn.rotation = a->transform().rotation();
    if (a->updatePosition_) {
      const Vec3 pos = a->transform().position();
      const Vec3 moved = pos - a->lastWritten_;
      if (glm::dot(moved, moved) > 1e-8f) {
        const dtQueryFilter* filter = crowd.getFilter(ag->params.queryFilterType);
        if (ag->state == DT_CROWDAGENT_STATE_WALKING) {
          w.update->MoveAgent(*ag, Ptr(pos), *w.query, filter);
        } else if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
          // Placed off the mesh earlier: try again where the object now is.
          dtPolyRef ref = 0;
          float nearest[3];
          w.query->findNearestPoly(Ptr(pos), crowd.getQueryHalfExtents(), filter, &ref, nearest);
          if (ref) {
            ag->corridor.reset(ref, nearest);
            ag->boundary.reset();
            w.update->ResetWalls(a->index_);
            dtVcopy(ag->npos, nearest);
            ag->state = DT_CROWDAGENT_STATE_WALKING;
            RequestTarget(w, *a);
          }
        }
        a->lastWritten_ = pos;
      }
    }
    // Braking: the speed that still stops in the distance left, so the agent comes to rest
    // at the stopping distance whatever the frame rate.
    if (a->arrived_ && a->autoBraking_ && !a->isStopped_ && a->hasPath_) {
      const Vec3 toEnd = a->pathEnd_ - ToVec3(ag->npos);
      const float left = Magnitude(toEnd) - RestDistance(*a);
      const float v = left > 0 ? std::min(std::sqrt(2 * a->acceleration_ * left), a->speed_) : 0;
      const Vec3 vel = Normalized(toEnd) * v;
      crowd.requestMoveVelocity(a->index_, Ptr(vel));
    }
    // Without auto braking the last straight stretch is driven by velocity at full speed, since
    // the crowd itself always slows down near the end of a path.
    if (!a->autoBraking_ && a->hasPath_ && !a->isStopped_ && !a->arrived_) {
      if (!a->coasting_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners == 1 &&
          (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) &&
          glm::distance(ToVec3(ag->npos), ToVec3(ag->cornerVerts)) < 2 * a->radius_ + 0.1f) {
        a->coasting_ = true;
        a->pathEnd_ = ToVec3(ag->cornerVerts);
      }
      if (a->coasting_) {
        const Vec3 v = Normalized(a->pathEnd_ - ToVec3(ag->npos)) * a->speed_;
        crowd.requestMoveVelocity(a->index_, Ptr(v));
      }
    }
  }

  // 2. Paths, steering, avoidance and movement; each agent's arrival and turn as soon as it has
  // moved (they read and write that agent alone).
  FinishContext context{&w, dt};
  if (World* world = World::CurrentOrNull())
    w.update->Update(crowd, dt, world->workers(), &Finish, &context);
  else
    w.update->Update(crowd, dt, &Finish, &context);

  // 3. The objects follow their agents, in agent order, since moving an object touches the
  // hierarchy.
  for (NavMeshAgent* a : w.enabled) {
    if (a->index_ < 0) continue;
    const dtCrowdAgent* ag = crowd.getAgent(a->index_);
    Transform& t = a->transform();
    if (a->updatePosition_) {
      const Vec3 pos = ToVec3(ag->npos);
      t.SetPosition(pos);
      a->lastWritten_ = t.position();
    }
    const NavCrowdTurn& turn = w.turns[static_cast<std::size_t>(a->index_)];
    if (turn.changed) t.SetRotation(turn.rotation);
  }
}

}  // namespace lc
