#pragma once
// The navigation layer of a level: the baked mesh, the queries over it and the crowd of agents
// that walk it. There is one at a time (an explicit engine singleton like World): the app
// creates it, adds it to the world and bakes when the level has loaded.
//
// Frame placement: the crowd advances in OnAnimate (frame stage 6), after Update and routines
// have set destinations, by the scaled frame time (a paused game does not move agents). Add the
// NavMeshWorld to the world before the AnimationSystem so that animators see this frame's moves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/nav/nav_bake_settings.h"

namespace lc {

class NavMeshAgent;

struct NavBakeResult {
  bool ok = false;
  std::string error;  // what went wrong and which input or setting to change
  int polygons = 0;
  int vertices = 0;
  explicit operator bool() const { return ok; }
};

class NavMeshWorld final : public EngineSystem {
 public:
  NavMeshWorld();
  ~NavMeshWorld() override;
  NavMeshWorld(const NavMeshWorld&) = delete;
  NavMeshWorld& operator=(const NavMeshWorld&) = delete;

  static NavMeshWorld& Current();
  static NavMeshWorld* CurrentOrNull();

  // Builds the mesh from world-space triangles (three indices each; walkable faces wound so
  // that cross(v1 - v0, v2 - v0) points up). Replaces any previous mesh and crowd; enabled
  // agents join the new crowd where they stand. On failure the previous mesh is kept.
  NavBakeResult Bake(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                     const NavBakeSettings& settings = {});
  // Bakes the static, non-trigger colliders of the given layers of the current PhysicsWorld.
  NavBakeResult BakeFromPhysics(std::uint32_t layerMask, const NavBakeSettings& settings = {});
  // Drops the mesh; agents stay enabled but leave the crowd until the next bake.
  void Clear();

  bool hasNavMesh() const;
  const NavBakeSettings& settings() const;
  int agentCapacity() const;
  int agentCount() const;  // agents in the crowd now

  // Advances the crowd by Time::deltaTime.
  void OnAnimate() override;
  // Advances the crowd by `dt` scaled seconds (OnAnimate's work; benchmarks call it directly).
  void Step(float dt);
  void OnComponentDestroyed(Component& component) override;

  // The triangles of the baked mesh in world space, for debug drawing (three points each).
  void DebugTriangles(std::vector<Vec3>& out) const;

  struct Impl;  // Detour state, shared with the rest of engine/nav
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  static NavMeshWorld* current_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lc
