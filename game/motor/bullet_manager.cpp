/*
 * Owns one PoolManager, built in Start from the bullet prefab, and passes GetBullet and
 * CollectBullet on to it. Until the pool exists, or when no prefab is set, GetBullet gives null
 * and CollectBullet does nothing.
 */
#include "game/motor/bullet_manager.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/data/prefab.h"
#include "game/spawning/pool_manager.h"

namespace lc {

BulletManager::BulletManager() = default;
// Defined here, where PoolManager is a complete type, because the unique_ptr must be able to
// delete it.
BulletManager::~BulletManager() = default;

void BulletManager::Reflect(TypeBuilder<BulletManager>& t) {
  t.Field("bullet", &BulletManager::bullet, "prefab copied into the pool");
}

void BulletManager::Start() {
  // A repeated Start keeps the pool and the bullets already handed out from it.
  if (bulletPool_) return;
  if (!bullet) {
    log::Error("BulletManager on {}: no bullet template; guns will fire nothing",
               gameObject().Path());
    return;
  }
  bulletPool_ = std::make_unique<PoolManager>(kPoolSize, *bullet.get(), "BulletContainer");
}

GameObject* BulletManager::GetBullet() {
  return bulletPool_ ? bulletPool_->Get() : nullptr;
}

void BulletManager::CollectBullet(GameObject& object) {
  if (bulletPool_) bulletPool_->Put(object);
}

}  // namespace lc
