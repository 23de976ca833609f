/*
 * Puts the core game components into the component registry, each under a text name and with its
 * base type. Behaviour goes in first, as its own base, ahead of the eight types that name it as
 * theirs.
 */
#include "game/core/register_core.h"

#include "engine/core/type_builder.h"
#include "game/core/enemies_left.h"
#include "game/core/game_manager.h"
#include "game/core/game_mode.h"
#include "game/core/gameplay_stats.h"
#include "game/core/hero_attributes.h"
#include "game/core/reset_on_death.h"
#include "game/core/score_manager.h"
#include "game/core/score_updater.h"

namespace lc {

void RegisterCoreGameComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  // The names are also read back: MonoSingleton takes the registered one for the object it
  // creates.
  r.Register<GameMode, Behaviour>("GameMode");
  r.Register<GameplayStats, Behaviour>("GameplayStats");
  r.Register<GameManager, Behaviour>("GameManager");
  r.Register<ScoreManager, Behaviour>("ScoreManager");
  r.Register<ScoreUpdater, Behaviour>("ScoreUpdater");
  r.Register<ResetOnDeath, Behaviour>("ResetOnDeath");
  r.Register<EnemiesLeft, Behaviour>("EnemiesLeft");
  r.Register<HeroAttributes, Behaviour>("HeroAttributes");
}

}  // namespace lc
