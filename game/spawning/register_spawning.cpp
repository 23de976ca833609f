/*
 * Enters SpawnTables in the shared component registry under its class name, after its base
 * Behaviour.
 */
#include "game/spawning/register_spawning.h"

#include "engine/core/type_builder.h"
#include "game/spawning/spawn_tables.h"

namespace lc {

void RegisterSpawningComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<SpawnTables, Behaviour>("SpawnTables");
}

}  // namespace lc
