#pragma once
// The blood of hit characters: a pool of absoluteMaxEnemies + 1 copies under "BloodContainer",
// made on the first frame (on the level's "GameManager"; the size comes from its GameplayStats).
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

class BloodParticleManager : public Behaviour {
 public:
  AssetRef<data::Prefab> bloodParticle;  // the template; designer setting

  BloodParticleManager();
  ~BloodParticleManager() override;

  // A free copy (inactive, under the container), or null when all are shown.
  GameObject* GetBlood();
  // Puts it back after `seconds` of game time.
  void CollectLater(GameObject& blood, float seconds);
  const PoolManager* pool() const { return bloodParticlePool.get(); }

  void Start() override;

  static void Reflect(TypeBuilder<BloodParticleManager>& t);

 private:
  std::unique_ptr<PoolManager> bloodParticlePool;
};

}  // namespace lc
