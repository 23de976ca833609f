/*
 * Registers a driver command that takes a JSON snapshot of the current World for a script. The
 * handler looks everything up afresh on each call and keeps nothing between calls, so a reply
 * describes the moment the command ran. At the top level a missing manager, score or spawner
 * yields a default value, while the nested player and enemy records leave out the keys of
 * components they lack.
 */
#include "app/state_command.h"

#include <string_view>

#include "engine/automation/driver.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/ai/ai_controller.h"
#include "game/core/enemy_attributes.h"
#include "game/core/game_manager.h"
#include "game/core/score_manager.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {
namespace {

// The one upper-bound test also catches negative values, since the cast turns them into huge
// indexes. With three names, value 1 gives the second name and value 3 gives the plain number 3.
template <class E>
automation::Json NameOf(E value) {
  const auto& names = EnumNames<E>::names;
  const auto i = static_cast<std::size_t>(value);
  return i < names.size() ? automation::Json(std::string(names[i]))
                          : automation::Json(static_cast<int>(value));
}

// Returns JSON null when no object carries the tag, which a script can tell apart from a player
// that merely lacks some components.
automation::Json Player(World& world) {
  GameObject* player = world.FindWithTag("Player");
  if (!player) return nullptr;
  automation::Json p;
  p["path"] = player->Path();
  p["position"] = automation::ToJson(player->transform().position());
  if (auto* health = player->GetComponent<CharacterHealth>()) p["health"] = health->Health;
  if (auto* motor = player->GetComponent<CharacterMotor>()) {
    p["alive"] = motor->IsAlive;
    p["inCover"] = motor->IsInCover();
    p["weapon"] = motor->CurrentWeapon;
    p["combo"] = motor->comboCount;
    if (Gun* gun = motor->GetGun()) {
      p["clip"] = gun->Clip;
      p["fireMode"] = NameOf(gun->GetCurrentFireMode());
    }
  }
  return p;
}

}  // namespace

void AddStateCommand(automation::Driver& driver) {
  driver.AddCommand("state", [](const automation::Json&, automation::Json& a, std::string&) {
    World& world = World::Current();
    a["scene"] = world.activeScene() ? world.activeScene()->name() : std::string();
    a["time"] = world.time().time;
    a["timeScale"] = world.time().timeScale;
    auto* manager = world.FindObjectOfType<GameManager>();
    a["paused"] = manager ? manager->IsPaused() : false;
    a["player"] = Player(world);
    auto* score = world.FindObjectOfType<ScoreManager>();
    a["score"] = score ? score->numericScore : 0;
    auto* spawner = world.FindObjectOfType<EnemySpawn>();
    a["kills"] = spawner ? spawner->numberOfKills : 0.0f;
    a["spawns"] = spawner ? spawner->numberOfSpawns : 0;
    // May be null, in which case enemies are still listed but without a screenPoint.
    Camera* camera = Camera::main();
    std::vector<GameObject*> enemies;
    world.FindGameObjectsWithTag("Enemy", enemies);
    // Made an array explicitly, because a default Json is null and a scene without enemies should
    // report an empty list.
    automation::Json list = automation::Json::array();
    for (GameObject* e : enemies) {
      automation::Json d;
      d["path"] = e->Path();
      const Vec3 position = e->transform().position();
      d["position"] = automation::ToJson(position);
      if (camera) d["screenPoint"] = automation::ToJson(camera->WorldToScreenPoint(position));
      if (auto* attributes = e->GetComponent<EnemyAttributes>()) {
        d["type"] = NameOf(attributes->Type());
        d["rank"] = NameOf(attributes->Rank());
      }
      if (auto* ai = e->GetComponent<AIController>()) {
        d["visible"] = ai->isVisible;
        d["meter"] = ai->GetProgress();
        d["aiState"] = NameOf(ai->state());
      }
      if (auto* motor = e->GetComponent<CharacterMotor>()) d["alive"] = motor->IsAlive;
      list.push_back(std::move(d));
    }
    a["enemies"] = std::move(list);
    return true;
  });
}

}  // namespace lc
