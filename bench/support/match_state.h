#pragma once
// What the benchmarks on the real level check about the match they measure: how many enemies
// are alive right now, and whether the match is still being played.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"

namespace lc::bench {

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
