#include "game/core/register_core.h"

#include "engine/core/type_builder.h"
#include "game/core/game_mode.h"
#include "game/core/gameplay_stats.h"

namespace lc {

void RegisterCoreGameComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<GameMode, Behaviour>("GameMode");
  r.Register<GameplayStats, Behaviour>("GameplayStats");
}

}  // namespace lc
