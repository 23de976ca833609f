// Switching an enemy's renderers: an enemy is drawn only while it is seen.
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/ai/ai_controller.h"

namespace lc {

void AIController::SwitchRenderers(bool value) {
  renderers_.clear();
  gameObject().GetComponentsInChildren(renderers_, true);
  for (Renderer* r : renderers_) r->SetEnabled(value);
  isVisible = value;
}

void AIController::ShowCharacter() {
  visible = true;
  SwitchRenderers(true);
}

void AIController::HideCharacter() {
  visible = false;
  SwitchRenderers(false);
}

}  // namespace lc
