/*
 * Start notes the game time, and Update compares against it until the delay has passed, then sets
 * the spawner's hasEnemies on every later frame.
 */
#include "game/spawning/prototype_enemy_delay.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {

void PrototypeEnemyDelay::Reflect(TypeBuilder<PrototypeEnemyDelay>& t) {
  t.Field("spawnDelay", &PrototypeEnemyDelay::spawnDelay, "seconds of game time, >= 0");
}

void PrototypeEnemyDelay::Start() {
  matchStart = static_cast<float>(Time::time());
}

void PrototypeEnemyDelay::Update() {
  // At exactly spawnDelay seconds spawning is still held back, so a delay of 0 opens it only once
  // game time has moved on.
  if (static_cast<float>(Time::time()) - matchStart <= spawnDelay) return;
  if (EnemySpawn* spawner = GetComponent<EnemySpawn>()) spawner->hasEnemies = true;
}

}  // namespace lc
