#pragma once
// What the benchmarks on the real level check about the match they measure: how many enemies
// are alive right now, and whether the match is still being played.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/store/save_services.h"
#include "game/core/game_difficulty.h"
#include "game/core/game_manager.h"
#include "game/core/game_modes.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"

namespace lc::bench {

// A number from the environment variable `name` in (0, highest]; `fallback` when it is unset or
// outside that range.
inline double EnvNumber(const char* name, double fallback, double highest) {
  const char* text = std::getenv(name);
  const double value = text ? std::atof(text) : fallback;
  return value > 0 && value <= highest ? value : fallback;
}

// "Nightclub 1" in survival on HARD with at most `cap` enemies at once. The level's stats come
// back for the caller to set how fast the cap is reached (read on the first frame, which has not
// run yet); null, with the benchmark skipped and the reason, when the level cannot be measured.
inline GameplayStats* LoadHardSurvival(EngineHost& host, int cap, benchmark::State& state) {
  store::Preferences* prefs = store::CurrentPrefs();
  prefs->SetInt("GameMode", static_cast<int>(GameModes::ALL_NIGHT));
  prefs->SetInt("GameDifficulty", static_cast<int>(GameDifficulty::HARD));
  std::string error;
  if (!host.scenes().LoadSceneNow("Nightclub 1", error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  GameObject* manager = host.world().Find("GameManager");
  auto* stats = manager ? manager->GetComponent<GameplayStats>() : nullptr;
  if (!stats) {
    state.SkipWithError("the level has no GameplayStats on \"GameManager\"");
    return nullptr;
  }
  stats->absoluteMaxEnemies = cap;
  return stats;
}

// Enemies on the field whose motor is alive (bodies not yet collected are not counted). Counted
// from the world's tag list, not from the spawner's, which is a frame old. `scratch` is reused:
// reserve it so the count allocates nothing.
inline int LivingEnemies(World& world, std::vector<GameObject*>& scratch) {
  scratch.clear();
  world.FindGameObjectsWithTag("Enemy", scratch);
  int living = 0;
  for (const GameObject* e : scratch)
    if (const auto* motor = e->GetComponent<CharacterMotor>(); motor && motor->IsAlive) ++living;
  return living;
}

// The level's match: its manager, the player's motor and health, found once.
struct MatchState {
  GameManager* manager = nullptr;
  CharacterMotor* player = nullptr;
  CharacterHealth* health = nullptr;

  explicit MatchState(World& world) {
    if (GameObject* m = world.Find("GameManager")) manager = m->GetComponent<GameManager>();
    if (GameObject* p = world.FindWithTag("Player")) {
      player = p->GetComponent<CharacterMotor>();
      health = p->GetComponent<CharacterHealth>();
    }
  }
  bool found() const { return manager && player && health; }
  // The match runs: not over, not paused, the player alive.
  bool playing() const {
    return found() && !manager->MatchOver() && !manager->IsPaused() && player->IsAlive;
  }
  // Holds the player's health far above any hit, as the autoplay bot's benchmark switch does.
  void KeepPlayerAlive() const {
    if (health) health->MaxHealth = health->Health = 1e9f;
  }
};

}  // namespace lc::bench
