#include "game/effects/bullet_impact_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/data/prefab.h"
#include "game/effects/bullet_impact.h"
#include "game/effects/effect_pool.h"

namespace lc {

BulletImpactManager::BulletImpactManager() = default;
BulletImpactManager::~BulletImpactManager() = default;

void BulletImpactManager::Reflect(TypeBuilder<BulletImpactManager>& t) {
  t.Field("normalImpact", &BulletImpactManager::normalImpact, "prefab: impact of size 1")
      .Field("heavyImpact", &BulletImpactManager::heavyImpact, "prefab: impact of size 2")
      .Field("massiveImpact", &BulletImpactManager::massiveImpact, "prefab: impact of size 3");
}

void BulletImpactManager::Start() {
  if (normalImpacts) return;
  constexpr const char* kContainer = "BulletImpactContainer";
  normalImpacts = MakeEffectPool(*this, normalImpact, kNormalPoolSize, kContainer);
  heavyImpacts = MakeEffectPool(*this, heavyImpact, kHeavyPoolSize, kContainer);
  massiveImpacts = MakeEffectPool(*this, massiveImpact, kMassivePoolSize, kContainer);
}

PoolManager* BulletImpactManager::poolOf(int impactSize) const {
  switch (impactSize) {
    case 1:
      return normalImpacts.get();
    case 2:
      return heavyImpacts.get();
    case 3:
      return massiveImpacts.get();
    default:
      return nullptr;
  }
}

const PoolManager* BulletImpactManager::pool(int impactSize) const {
  return poolOf(impactSize);
}

GameObject* BulletImpactManager::GetNormalImpact() {
  return normalImpacts ? normalImpacts->Get() : nullptr;
}
GameObject* BulletImpactManager::GetHeavyImpact() {
  return heavyImpacts ? heavyImpacts->Get() : nullptr;
}
GameObject* BulletImpactManager::GetMassiveImpact() {
  return massiveImpacts ? massiveImpacts->Get() : nullptr;
}
void BulletImpactManager::CollectNormalImpact(GameObject& impact) {
  if (normalImpacts) normalImpacts->Put(impact);
}
void BulletImpactManager::CollectHeavyImpact(GameObject& impact) {
  if (heavyImpacts) heavyImpacts->Put(impact);
}
void BulletImpactManager::CollectMassiveImpact(GameObject& impact) {
  if (massiveImpacts) massiveImpacts->Put(impact);
}

void BulletImpactManager::RecycleEffect(GameObject& impact) {
  const auto* mark = impact.GetComponent<BulletImpact>();
  if (!mark) return;
  if (PoolManager* p = poolOf(mark->impactSize)) p->Put(impact);
}

void BulletImpactManager::RecycleLater(GameObject& impact, float seconds) {
  const auto* mark = impact.GetComponent<BulletImpact>();
  if (!mark) return;
  if (PoolManager* p = poolOf(mark->impactSize)) ReturnToPoolLater(*this, *p, impact, seconds);
}

}  // namespace lc
