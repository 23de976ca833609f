#include "app/match_outcome.h"

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/reset_on_death.h"
#include "game/core/score_manager.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {

std::string MatchOutcome(const World& world) {
  const auto* end = world.FindObjectOfType<ResetOnDeath>(true);
  const auto* score = world.FindObjectOfType<ScoreManager>();
  if (!end || !score) return {};
  const auto* spawner = world.FindObjectOfType<EnemySpawn>();
  const int kills = spawner ? static_cast<int>(spawner->numberOfKills) : 0;
  const std::string tally =
      fmt::format("score {}, {} kill{}", score->numericScore, kills, kills == 1 ? "" : "s");
  if (!end->finished())
    return fmt::format("the match is still on after {:.1f} s of game time; {}",
                       Time::time() - static_cast<double>(score->matchStart()), tally);
  std::string how = "the player won: every enemy is down";
  if (!end->won()) {
    const GameObject* killer = end->killer.Get();
    how = killer ? "the player was killed by " + killer->Path() : "the player was killed";
  }
  return fmt::format("the match ended after {:.1f} s of game time: {}; {}", score->matchDuration,
                     how, tally);
}

}  // namespace lc
