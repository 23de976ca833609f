#pragma once
// The marks bullets leave on scenery, in three sizes: pools of 30 normal, 100 heavy and 20
// massive impacts under "BulletImpactContainer", made on the first frame (on the level's
// "GameManager"). A gun's effects name which of the three templates its bullets leave.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameObject;
class PoolManager;
namespace data {
class Prefab;
}

class BulletImpactManager : public Behaviour {
 public:
  static constexpr int kNormalPoolSize = 30;
  static constexpr int kHeavyPoolSize = 100;
  static constexpr int kMassivePoolSize = 20;

  // ---- designer settings: the templates
  AssetRef<data::Prefab> normalImpact;
  AssetRef<data::Prefab> heavyImpact;
  AssetRef<data::Prefab> massiveImpact;

  BulletImpactManager();
  ~BulletImpactManager() override;

  // A free impact (inactive, under the container), or null when all are shown.
  GameObject* GetNormalImpact();
  GameObject* GetHeavyImpact();
  GameObject* GetMassiveImpact();
  void CollectNormalImpact(GameObject& impact);
  void CollectHeavyImpact(GameObject& impact);
  void CollectMassiveImpact(GameObject& impact);
  // Back to the pool its BulletImpact's size names; any other size leaves it where it is.
  void RecycleEffect(GameObject& impact);
  // RecycleEffect after `seconds` of game time, into the pool its size names now.
  void RecycleLater(GameObject& impact, float seconds);

  // The pool of size 1, 2 or 3; null for another size or before the first frame.
  const PoolManager* pool(int impactSize) const;

  void Start() override;

  static void Reflect(TypeBuilder<BulletImpactManager>& t);

 private:
  PoolManager* poolOf(int impactSize) const;

  std::unique_ptr<PoolManager> normalImpacts;
  std::unique_ptr<PoolManager> heavyImpacts;
  std::unique_ptr<PoolManager> massiveImpacts;
};

}  // namespace lc
