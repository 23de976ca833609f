/*
 * Enters the spawner, its start delay and the placement components in the shared component
 * registry under their class names. Behaviour, the base that each of them names, goes in first
 * with itself as base.
 */
#include "game/spawning/register_spawner.h"

#include "engine/core/type_builder.h"
#include "game/ai/placement/cover_list.h"
#include "game/ai/placement/locator_manager.h"
#include "game/ai/placement/locators.h"
#include "game/spawning/enemy_spawn.h"
#include "game/spawning/prototype_enemy_delay.h"

namespace lc {

void RegisterSpawnerComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<EnemySpawn, Behaviour>("EnemySpawn");
  r.Register<PrototypeEnemyDelay, Behaviour>("PrototypeEnemyDelay");
  r.Register<LocatorManager, Behaviour>("LocatorManager");
  r.Register<Locators, Behaviour>("Locators");
  r.Register<CoverList, Behaviour>("CoverList");
}

}  // namespace lc
