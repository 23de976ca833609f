#pragma once
// Hands out the off-screen locators, on the HUD object named "Aiming". Its pool holds one copy
// more than the spawner's cap on living enemies. A locator goes home on its own update after its
// enemy dies, but several enemies can die and be replaced before those updates run; so when the
// pool is empty, the copies still bound to dead enemies are taken back first. It only runs dry
// when the designer data disagrees; then the enemy simply has no locator.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/data/prefab.h"

namespace lc {

template <class T>
class TypeBuilder;
class Locators;
class PoolManager;

class LocatorManager : public Behaviour {
 public:
  LocatorManager();
  ~LocatorManager() override;

  AssetRef<data::Prefab> locator;  // the locator template (designer)
  std::unique_ptr<PoolManager> locatorPool;
  Ref<GameObject> aimingController;  // the object named "Aiming"; handed-out locators hang here

  // Gives `target` a locator from the pool (none when the pool is empty).
  void Assign(GameObject& target);
  // Takes a locator back: its target is cleared and it is parked in the pool.
  void Collect(Locators& locator);

  void Start() override;

  static void Reflect(TypeBuilder<LocatorManager>& t);

 private:
  // The pool is built on the first frame, or by the first Assign when that comes earlier.
  void BuildPool();
  // Collects every handed-out copy whose enemy is dead or gone.
  void CollectDeadTargets();

  std::vector<Ref<Locators>> copies_;  // every copy the pool made, free or handed out
};

}  // namespace lc
