/*
 * Enters the enemy attributes, the common enemy type and five henchman rank types in the shared
 * component registry under their class names. Each entry names its base class, and a base is
 * entered before the types derived from it; Behaviour is its own base.
 */
#include "game/spawning/enemy_type_components.h"

#include "engine/core/type_builder.h"
#include "game/core/enemy_attributes.h"
#include "game/spawning/enemy_henchman_types.h"

namespace lc {

void RegisterEnemyTypeComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<EnemyAttributes, Behaviour>("EnemyAttributes");
  r.Register<EnemyBaseType, Behaviour>("EnemyBaseType");
  r.Register<EnemyHenchmanPrivateType, EnemyBaseType>("EnemyHenchmanPrivateType");
  r.Register<EnemyHenchmanSpecialistType, EnemyBaseType>("EnemyHenchmanSpecialistType");
  r.Register<EnemyHenchmanCorporalType, EnemyBaseType>("EnemyHenchmanCorporalType");
  r.Register<EnemyHenchmanSergeantType, EnemyBaseType>("EnemyHenchmanSergeantType");
  r.Register<EnemyHenchmanVeteranType, EnemyBaseType>("EnemyHenchmanVeteranType");
}

}  // namespace lc
