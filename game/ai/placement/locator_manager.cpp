#include "game/ai/placement/locator_manager.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/ai/placement/locators.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_motor.h"
#include "game/spawning/pool_manager.h"

namespace lc {

// Constructor and destructor are defined here because the header only forward-declares
// PoolManager, and unique_ptr needs the full type to delete it.
LocatorManager::LocatorManager() = default;
LocatorManager::~LocatorManager() = default;

void LocatorManager::Reflect(TypeBuilder<LocatorManager>& t) {
  t.Field("locator", &LocatorManager::locator, "prefab of one locator (carries Locators)");
}

void LocatorManager::Start() {
  BuildPool();
}

void LocatorManager::BuildPool() {
  if (locatorPool) return;
  World& world = World::Current();
  aimingController = world.Find("Aiming");
  if (!locator) {
    log::Warn("LocatorManager on {}: no locator template; enemies get no locators",
              gameObject().Path());
    return;
  }
  const GameObject* manager = world.Find("GameManager");
  const GameplayStats* stats = manager ? manager->GetComponent<GameplayStats>() : nullptr;
  const int size = (stats ? stats->absoluteMaxEnemies : 0) + 1;
  locatorPool = std::make_unique<PoolManager>(size, *locator.get(), "LocatorContainer");
  copies_.reserve(locatorPool->pool.size());
  for (const Ref<GameObject>& copy : locatorPool->pool)
    if (GameObject* c = copy.Get())
      if (Locators* l = c->GetComponent<Locators>()) copies_.emplace_back(l);
  // Every locator in use hangs under the aiming layer.
  if (GameObject* aiming = aimingController.Get())
    aiming->transform().ReserveChildren(aiming->transform().children().size() +
                                        static_cast<std::size_t>(size));
}

void LocatorManager::Assign(GameObject& target) {
  BuildPool();
  if (!locatorPool) return;
  if (locatorPool->pool.empty()) CollectDeadTargets();
  GameObject* copy = locatorPool->Get();
  if (!copy) return;
  if (auto* l = copy->GetComponent<Locators>()) l->target = &target;
  if (GameObject* aiming = aimingController.Get())
    copy->transform().SetParent(&aiming->transform(), true);
  copy->SetActive(true);
}

void LocatorManager::CollectDeadTargets() {
  for (const Ref<Locators>& ref : copies_) {
    Locators* l = ref.Get();
    // A free copy is inactive; only one handed out can be bound. The target is asked rather
    // than the motor the copy took when it was last enabled: under an inactive HUD layout a
    // copy just handed to a living enemy has not been enabled yet.
    if (!l || !l->gameObject().activeSelf()) continue;
    const GameObject* target = l->target.Get();
    const CharacterMotor* motor = target ? target->GetComponent<CharacterMotor>() : nullptr;
    if (!motor || !motor->IsAlive) Collect(*l);
  }
}

void LocatorManager::Collect(Locators& l) {
  l.target.Reset();
  if (locatorPool) locatorPool->Put(l.gameObject());
}

}  // namespace lc
