/*
 * Keeps a number and mirrors it into a HUD text, in kill-all mode only. Start takes the count from
 * the selected mode; Decrease lowers it and redraws.
 */
#include "game/core/enemies_left.h"

#include <fmt/format.h>

#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/core/game_mode.h"

namespace lc {

void EnemiesLeft::Reflect(TypeBuilder<EnemiesLeft>& t) {
  t.Field("count", &EnemiesLeft::count, "HUD text that shows the enemies left");
  t.Method("Decrease", &EnemiesLeft::Decrease);
}

void EnemiesLeft::Start() {
  const GameMode& mode = GameMode::Instance();
  if (mode.modeValue == GameModes::CLEAN_HOUSE) {
    countNumber_ = mode.enemyCount;
    Show();
  } else {
    countNumber_ = 0;
    if (Text* text = count.Get()) text->SetText("");
  }
}

void EnemiesLeft::Decrease() {
  // A count of 3 goes to 2, then 1, and stays there.
  if (GameMode::Instance().modeValue != GameModes::CLEAN_HOUSE || countNumber_ <= 1) return;
  --countNumber_;
  Show();
}

void EnemiesLeft::Show() {
  Text* text = count.Get();
  if (!text) return;
  // The view points into `digits`, which must therefore outlive the SetText call.
  const fmt::format_int digits(countNumber_);
  text->SetText(std::string_view(digits.data(), digits.size()));
}

}  // namespace lc
