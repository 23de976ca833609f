/*
 * Turns the designer fields into a layer mask and bake settings, has the current NavMeshWorld bake
 * from physics, and logs the result with the time it took. The baked flag is set only after a
 * successful bake, so it stays false when there is no navigation layer or the bake fails.
 */
#include "engine/nav/nav_mesh_surface.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/nav/nav_mesh_world.h"

namespace lc {

void NavMeshSurface::Start() {
  NavMeshWorld* nav = NavMeshWorld::CurrentOrNull();
  if (!nav) return log::Warn("{}: no navigation layer to bake into", gameObject().Path());
  // Layers are added as bits, so layers 0 and 3 give 9. If each listed name is unknown the mask
  // stays 0 instead of widening to all layers.
  std::uint32_t mask = layers.empty() ? ~0u : 0u;
  for (const std::string& name : layers) {
    const int layer = ProjectSettings::Current().NameToLayer(name);
    if (layer < 0) {
      log::Error("{}: NavMeshSurface.layers names an unknown layer \"{}\"", gameObject().Path(),
                 name);
      continue;
    }
    mask |= 1u << layer;
  }
  NavBakeSettings settings;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.cellSize = cellSize;
  const auto start = std::chrono::steady_clock::now();
  const NavBakeResult r = nav->BakeFromPhysics(mask, settings);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!r.ok)
    return log::Error("{}: the navigation mesh did not bake: {}", gameObject().Path(), r.error);
  baked_ = true;
  log::Info("navigation mesh baked: {} polygons in {:.1f} ms", r.polygons, ms);
}

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
  t.Field("layers", &NavMeshSurface::layers, "layer names; empty: every layer");
  t.Field("agentRadius", &NavMeshSurface::agentRadius, "m, > 0");
  t.Field("agentHeight", &NavMeshSurface::agentHeight, "m, > 0");
  t.Field("cellSize", &NavMeshSurface::cellSize, "m, > 0");
}

}  // namespace lc
