#include "game/effects/blood_particle_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/prefab.h"
#include "game/core/gameplay_stats.h"
#include "game/effects/effect_pool.h"

namespace lc {

BloodParticleManager::BloodParticleManager() = default;
BloodParticleManager::~BloodParticleManager() = default;

void BloodParticleManager::Reflect(TypeBuilder<BloodParticleManager>& t) {
  t.Field("bloodParticle", &BloodParticleManager::bloodParticle, "prefab: the blood of a hit");
}

void BloodParticleManager::Start() {
  if (bloodParticlePool) return;
  int maxEnemies = 20;  // the tuning default, for a level without its record
  if (const GameObject* manager = World::Current().Find("GameManager"))
    if (const auto* stats = manager->GetComponent<GameplayStats>())
      maxEnemies = stats->absoluteMaxEnemies;
  bloodParticlePool = MakeEffectPool(*this, bloodParticle, maxEnemies + 1, "BloodContainer");
}

GameObject* BloodParticleManager::GetBlood() {
  return bloodParticlePool ? bloodParticlePool->Get() : nullptr;
}

void BloodParticleManager::CollectLater(GameObject& blood, float seconds) {
  if (bloodParticlePool) ReturnToPoolLater(*this, *bloodParticlePool, blood, seconds);
}

}  // namespace lc
