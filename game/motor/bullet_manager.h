#pragma once
// The bullets every gun fires: a pool of 100 copies of the bullet template, made on the first
// frame under the object "BulletContainer" (on the level's "GameManager").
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

class BulletManager : public Behaviour {
 public:
  static constexpr int kPoolSize = 100;

  AssetRef<data::Prefab> bullet;  // the template; designer setting

  BulletManager();
  ~BulletManager() override;

  // A free bullet (inactive, under the container), or null when all are flying.
  GameObject* GetBullet();
  void CollectBullet(GameObject& bullet);
  const PoolManager* pool() const { return bulletPool_.get(); }

  void Start() override;

  static void Reflect(TypeBuilder<BulletManager>& t);

 private:
  std::unique_ptr<PoolManager> bulletPool_;
};

}  // namespace lc
