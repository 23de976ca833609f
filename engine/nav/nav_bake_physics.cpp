/*
 * Builds the navigation mesh from the physics world's static colliders: it collects their
 * triangles on the masked layers and hands them to Bake. A build without physics, a missing
 * PhysicsWorld or an empty collection returns a result whose error names the reason.
 */
#include <vector>

#include <fmt/format.h>

#include "engine/nav/nav_mesh_world.h"

#if LC_NAV_HAS_PHYSICS
#include "engine/physics/physics_world.h"
#endif

namespace lc {

NavBakeResult NavMeshWorld::BakeFromPhysics(std::uint32_t layerMask,
                                            const NavBakeSettings& settings) {
#if LC_NAV_HAS_PHYSICS
  PhysicsWorld* physics = PhysicsWorld::CurrentOrNull();
  if (!physics) {
    NavBakeResult r;
    r.error = "navigation bake from physics: no PhysicsWorld exists";
    return r;
  }
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  physics->CollectStaticGeometry(vertices, triangles, layerMask);
  // Bake is not called without triangles; the message shows the mask in hex, so mask 4 reads as
  // 0x4.
  if (triangles.empty()) {
    NavBakeResult r;
    r.error = fmt::format(
        "navigation bake from physics: no static colliders on the layers of mask {:#x}", layerMask);
    return r;
  }
  return Bake(vertices, triangles, settings);
#else
  (void)layerMask;
  (void)settings;
  NavBakeResult r;
  r.error = "navigation bake from physics: this build has no physics layer";
  return r;
#endif
}

}  // namespace lc
