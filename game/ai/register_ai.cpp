/*
 * Registers two component types under their text names, each with Behaviour as its base.
 */
#include "game/ai/register_ai.h"

#include "engine/core/type_builder.h"
#include "game/ai/ai_controller.h"
#include "game/ai/gameplay_zone.h"

namespace lc {

void RegisterAIComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<GameplayZone, Behaviour>("GameplayZone");
  r.Register<AIController, Behaviour>("AIController");
}

}  // namespace lc
