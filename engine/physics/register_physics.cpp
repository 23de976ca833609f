/*
 * Makes the physics component types known to the shared component registry, after installing the
 * allocation hooks.
 */
#include "engine/physics/register_physics.h"

#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace lc {

void RegisterPhysicsComponents() {
  physics_internal::InstallAllocationHooks();
  auto& r = ComponentRegistry::Instance();
  // The second type is the base, and Behaviour, the root here, names itself. Bases come before the
  // types derived from them.
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<Collider, Behaviour>("Collider");
  r.Register<BoxCollider, Collider>("BoxCollider");
  r.Register<SphereCollider, Collider>("SphereCollider");
  r.Register<CapsuleCollider, Collider>("CapsuleCollider");
  r.Register<MeshCollider, Collider>("MeshCollider");
  r.Register<Rigidbody, Behaviour>("Rigidbody");
}

}  // namespace lc
