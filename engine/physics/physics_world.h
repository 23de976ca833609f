#pragma once
// The physics world: one at a time (an explicit engine singleton like World), made by the app
// after the World and added to it with world.AddSystem(physics). It steps the simulation in the
// world's fixed steps of scaled time and, after each step, calls the contact callbacks:
// OnTriggerEnter/Exit and OnCollisionEnter/Exit on every behaviour of the objects of both
// colliders (and of the body's object when the collider sits on a child of it), disabled
// behaviours included. Enter and exit of a trigger are seen in the step in which the shapes
// start or stop overlapping. A collider that is disabled ends its contacts with exit callbacks
// at the next step; one that is destroyed ends them without.
// Layers collide as the project's collision matrix says (ProjectSettings::Current()); the solid
// colliders of one body collide as the layer of the body's object. Queries read each
// collider's own layer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/query_pass.h"

namespace lc {

namespace physics_internal {
class WorldImpl;
}

struct PhysicsDebugLine {
  Vec3 from{0};
  Vec3 to{0};
  Vec3 color{1};
};

class PhysicsWorld final : public EngineSystem {
 public:
  // Picks up the colliders and bodies that are already enabled in the current World.
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Current();
  static PhysicsWorld* CurrentOrNull();

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);

  // Brings the simulation up to the transforms the game moved (done at every step).
  void SyncTransforms();

  // World-space triangles of every enabled, non-trigger static collider whose layer is in
  // `layerMask`: boxes as 12 triangles, spheres and capsules as coarse shells, meshes as given.
  // Faces are wound so that cross(v1 - v0, v2 - v0) points out of the shape (up for a floor).
  // Both lists are cleared first.
  void CollectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                             std::uint32_t layerMask) const;

  // Outlines of every collider, for a debug overlay. `out` is cleared first.
  void CollectDebugLines(std::vector<PhysicsDebugLine>& out) const;

  // The characters' questions of every frame, answered before the first Update on the world's
  // worker threads (see query_pass.h).
  PhysicsQueryPass& queryPass() { return queryPass_; }

  // Counts, for tests and overlays.
  int colliderCount() const;
  int bodyCount() const;

  // EngineSystem
  void OnInput() override;
  void OnFixedStep(float dt) override;
  void OnBeforeUpdate() override;
  void OnComponentDestroyed(Component& component) override;

  physics_internal::WorldImpl& impl() { return *impl_; }
  const physics_internal::WorldImpl& impl() const { return *impl_; }

 private:
  static PhysicsWorld* current_;
  std::unique_ptr<physics_internal::WorldImpl> impl_;
  PhysicsQueryPass queryPass_;
};

}  // namespace lc
