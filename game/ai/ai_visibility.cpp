// Switching an enemy's renderers: an enemy is drawn only while it is seen.
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/ai/ai_controller.h"

namespace lc {

void AIController::SwitchRenderers(bool value) {
  // Gathered once: an enemy's body and weapons keep their renderers for its whole life (it goes
  // back to a pool, it is not taken apart), and this runs for every enemy in most frames.
  if (!renderersGathered_) {
    gatherScratch_.clear();
    gameObject().GetComponentsInChildren(gatherScratch_, true);
    renderers_.clear();
    for (Renderer* r : gatherScratch_) renderers_.emplace_back(r);
    renderersGathered_ = true;
    renderersShown_ = Shown::kUnknown;
  }
  // Only this switches an enemy's renderers, so once they are all set the same value again
  // would change none of them: most enemies keep their state for many frames.
  const Shown wanted = value ? Shown::kOn : Shown::kOff;
  if (renderersShown_ != wanted) {
    for (const Ref<Renderer>& r : renderers_)
      if (Renderer* renderer = r.Get()) renderer->SetEnabled(value);
    renderersShown_ = wanted;
  }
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
