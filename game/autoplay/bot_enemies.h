#pragma once
// The spawner's enemies with the parts the bot reads of each. The enemies come from pools and
// stay the same objects all match, so each one's motor and brain are looked up the first time
// it is seen rather than by every reader in every frame.
#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "game/autoplay/bot_view.h"

namespace lc {

class BotEnemies {
 public:
  BotEnemies();

  // This frame's enemies in the list's order, without the entries that no longer exist. Valid
  // until the next call.
  const std::vector<BotEnemy>& Refresh(const std::vector<Ref<GameObject>>& enemies);
  // Looked up afresh, for an object that is not in the list.
  static BotEnemy PartsOf(GameObject& object);

 private:
  struct Known {
    Handle object;
    Ref<CharacterMotor> motor;
    Ref<AIController> ai;
  };
  BotEnemy Parts(std::size_t position, GameObject& object);

  std::vector<Known> known_;
  std::vector<std::size_t> hints_;  // per list position: where it was found in known_ last time
  std::vector<BotEnemy> frame_;
};

}  // namespace lc
