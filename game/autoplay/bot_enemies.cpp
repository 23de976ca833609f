#include "game/autoplay/bot_enemies.h"

#include "engine/core/game_object.h"
#include "game/ai/ai_controller.h"
#include "game/motor/character_motor.h"

namespace lc {
namespace {
// Every pooled enemy of a level, with room to spare; beyond it lookups are simply not kept.
constexpr std::size_t kKnownCapacity = 256;
}  // namespace

BotEnemies::BotEnemies() {
  known_.reserve(kKnownCapacity);
  hints_.assign(kKnownCapacity, 0);
  frame_.reserve(kKnownCapacity);
}

BotEnemy BotEnemies::PartsOf(GameObject& object) {
  return BotEnemy{&object, object.GetComponent<CharacterMotor>(),
                  object.GetComponent<AIController>()};
}

BotEnemy BotEnemies::Parts(std::size_t position, GameObject& object) {
  const Handle handle = object.handle();
  std::size_t at = position < hints_.size() ? hints_[position] : 0;
  if (at >= known_.size() || known_[at].object != handle) {
    at = 0;
    while (at < known_.size() && known_[at].object != handle) ++at;
  }
  if (at == known_.size()) {
    if (known_.size() == known_.capacity()) return PartsOf(object);
    known_.push_back(Known{handle, {}, {}});
  }
  if (position < hints_.size()) hints_[position] = at;
  Known& k = known_[at];
  // A part missing (never there, or taken off) is looked for again.
  if (!k.motor) k.motor.Set(object.GetComponent<CharacterMotor>());
  if (!k.ai) k.ai.Set(object.GetComponent<AIController>());
  return BotEnemy{&object, k.motor.Get(), k.ai.Get()};
}

const std::vector<BotEnemy>& BotEnemies::Refresh(const std::vector<Ref<GameObject>>& enemies) {
  frame_.clear();
  for (std::size_t i = 0; i < enemies.size(); ++i)
    if (GameObject* enemy = enemies[i].Get()) frame_.push_back(Parts(i, *enemy));
  return frame_;
}

}  // namespace lc
