#pragma once
// A character that walks the navigation mesh: it plans a path to its destination, steers along
// it around other agents and, unless told otherwise, moves and turns its object.
//
// The agent joins the crowd when it is enabled on an active object and leaves it when disabled.
// The crowd has a fixed capacity (NavCrowdSettings::maxAgents): an agent that finds it full is
// refused (joinResult() == CrowdFull, logged once per bake) and stays off the mesh until it is
// enabled again. Enabled agents waiting for a mesh join when one is baked.
//
// When something else moves the object (physics, a spawner), the agent follows the object onto
// the mesh at the next crowd step, as long as it drives the position (`updatePosition`).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"

namespace lc {

enum class NavJoinResult : std::uint8_t {
  NotEnabled,  // disabled or on an inactive object
  NoNavMesh,   // no NavMeshWorld or nothing baked yet: joins at the next bake
  CrowdFull,   // the crowd is at capacity: not on the mesh
  Joined,      // in the crowd (isOnNavMesh tells whether it found the mesh where it stands)
};

class NavMeshAgent final : public Behaviour {
 public:
  static void Reflect(TypeBuilder<NavMeshAgent>& t);

  // ---- settings (designer fields; a change reaches the crowd at its next step) ----
  float speed() const { return speed_; }  // [Units: m/s] top speed
  void SetSpeed(float v);
  float angularSpeed() const { return angularSpeed_; }  // [Units: degrees/s] turn rate
  void SetAngularSpeed(float v);
  float acceleration() const { return acceleration_; }  // [Units: m/s²]
  void SetAcceleration(float v);
  float radius() const { return radius_; }  // [Units: m]
  void SetRadius(float v);
  float height() const { return height_; }  // [Units: m]
  void SetHeight(float v);
  // [Units: m] the agent brakes and stands once this close to its destination.
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float v);
  // True: slows down over the last stretch so as not to overshoot. False: full speed up to the
  // stopping distance, then a stop.
  bool autoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool v) { autoBraking_ = v; }
  // 0 (most important) .. 99; a less important agent gives way more.
  int avoidancePriority() const { return avoidancePriority_; }
  void SetAvoidancePriority(int v);
  bool updatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool v) { updatePosition_ = v; }
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool v) { updateRotation_ = v; }
  // True: the object stands upright on the mesh (turns about world up only). False: the turn is
  // applied about the object's own up and its tilt is kept.
  bool updateUpAxis() const { return updateUpAxis_; }
  void SetUpdateUpAxis(bool v) { updateUpAxis_ = v; }
  int areaMask() const { return areaMask_; }
  void SetAreaMask(int mask);

  // ---- movement ----
  // Plans a path to the mesh point nearest to `target`. False when the agent is not on the mesh
  // or no mesh point lies near the target.
  bool SetDestination(const Vec3& target);
  // The mesh point the agent walks to; its own position when it has no path.
  Vec3 destination() const;
  void ResetPath();
  bool hasPath() const { return hasPath_; }
  bool pathPending() const;
  // Along the path's known corners to the destination; while the path is still being planned,
  // the straight-line distance (so an arrival test does not fire early); 0 without a path.
  float remainingDistance() const;
  // A stopped agent keeps its path and destination but brakes to a stand.
  bool isStopped() const { return isStopped_; }
  void SetStopped(bool stopped);
  Vec3 velocity() const;
  // Overrides the current velocity (the crowd accelerates from it at the next step).
  void SetVelocity(const Vec3& v);
  // The velocity the agent wants, after avoidance.
  Vec3 desiredVelocity() const;
  // The next corner of the path; the agent's position without a path.
  Vec3 steeringTarget() const;
  // Moves the agent to the mesh point nearest to `position` (the object too, when it drives
  // the position) and clears its path. False when no mesh point is near.
  bool Warp(const Vec3& position);
  // Where the crowd has the agent; the object's position when the agent drives it.
  Vec3 nextPosition() const;
  bool isOnNavMesh() const;
  NavJoinResult joinResult() const { return join_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshWorld;
  friend struct NavCrowd;
  void Warn(const char* field, float value, const char* limit) const;

  float speed_ = 3.5f;
  float angularSpeed_ = 120.f;
  float acceleration_ = 8.f;
  float radius_ = 0.5f;
  float height_ = 2.f;
  float stoppingDistance_ = 0.f;
  bool autoBraking_ = true;
  int avoidancePriority_ = 50;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool updateUpAxis_ = true;
  int areaMask_ = -1;

  // Crowd state, kept by NavCrowd.
  int index_ = -1;  // slot in the crowd, -1 when not in it
  NavJoinResult join_ = NavJoinResult::NotEnabled;
  bool paramsDirty_ = false;
  bool hasPath_ = false;
  bool isStopped_ = false;
  bool arrived_ = false;   // inside the stopping distance: braking to a stand
  bool coasting_ = false;  // no auto braking: driven by velocity over the last stretch
  Vec3 destination_{0};
  Vec3 pathEnd_{0};      // where the path ended when arriving or coasting began
  Vec3 lastWritten_{0};  // the position the crowd last gave the object
};

}  // namespace lc
