/*
 * Copies the score of a ScoreManager into a HUD text once per frame, whether or not it changed.
 */
#include "game/core/score_updater.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/core/score_manager.h"

namespace lc {

void ScoreUpdater::Reflect(TypeBuilder<ScoreUpdater>& t) {
  t.Field("gameManager", &ScoreUpdater::gameManager, "object carrying the ScoreManager");
  t.Field("scoreLabel", &ScoreUpdater::scoreLabel, "HUD text that shows the score");
}

void ScoreUpdater::Start() {
  const GameObject* manager = gameManager.Get();
  // Looked up once: without a ScoreManager here, Show returns early each frame and the label keeps
  // the text it has.
  scoreManager_.Set(manager ? manager->GetComponent<ScoreManager>() : nullptr);
  Show();
}

void ScoreUpdater::LateUpdate() {
  Show();
}

void ScoreUpdater::Show() {
  const ScoreManager* score = scoreManager_.Get();
  Text* label = scoreLabel.Get();
  if (!score || !label) return;
  const fmt::format_int digits(score->numericScore);
  label->SetText(std::string_view(digits.data(), digits.size()));
}

}  // namespace lc
