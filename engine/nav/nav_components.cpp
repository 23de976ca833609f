/*
 * Enters Behaviour and the two navigation components in the one shared ComponentRegistry under
 * string names, with Behaviour as second type argument for each.
 */
#include "engine/nav/nav_components.h"

#include "engine/core/component_type.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace lc {

void RegisterNavComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<NavMeshAgent, Behaviour>("NavMeshAgent");
  r.Register<NavMeshSurface, Behaviour>("NavMeshSurface");
}

}  // namespace lc
