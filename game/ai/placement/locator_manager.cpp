/*
 * Lends pooled locators to enemies and takes them back. Assign() gives a copy its target and
 * parent and then activates it; Collect() clears the target and parks the copy.
 */
#include "game/ai/placement/locator_manager.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/ai/placement/locators.h"
#include "game/core/gameplay_stats.h"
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
  // Both Start() and Assign() come here, so an existing pool must be left as it is.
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
  // A cap of 8 enemies gives 9 copies; without GameplayStats there is just one.
  const int size = (stats ? stats->absoluteMaxEnemies : 0) + 1;
  locatorPool = std::make_unique<PoolManager>(size, *locator.get(), "LocatorContainer");
  // Every locator in use hangs under the aiming layer.
  if (GameObject* aiming = aimingController.Get())
    aiming->transform().ReserveChildren(aiming->transform().children().size() +
                                        static_cast<std::size_t>(size));
}

void LocatorManager::Assign(GameObject& target) {
  BuildPool();
  if (!locatorPool) return;
  GameObject* copy = locatorPool->Get();
  if (!copy) return;
  // The target has to be set before SetActive() below, because Locators::OnEnable() looks up the
  // enemy's motor through it.
  if (auto* l = copy->GetComponent<Locators>()) l->target = &target;
  if (GameObject* aiming = aimingController.Get())
    copy->transform().SetParent(&aiming->transform(), true);
  copy->SetActive(true);
}

void LocatorManager::Collect(Locators& l) {
  l.target.Reset();
  if (locatorPool) locatorPool->Put(l.gameObject());
}

}  // namespace lc
