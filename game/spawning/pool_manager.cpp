#include "game/spawning/pool_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/data/prefab.h"

namespace lc {

PoolManager::PoolManager(int poolSize, GameObject& poolTemplate, std::string containerName)
    : poolObject(&poolTemplate),
      poolObjectName(poolTemplate.name()),
      container(std::move(containerName)) {
  Fill(poolSize, [&] { return data::Instantiate(poolTemplate); });
}

PoolManager::PoolManager(int poolSize, const data::Prefab& poolTemplate, std::string containerName)
    : poolObjectName(poolTemplate.name()), container(std::move(containerName)) {
  Fill(poolSize, [&] { return data::Instantiate(poolTemplate); });
}

template <class MakeCopy>
void PoolManager::Fill(int poolSize, MakeCopy&& makeCopy) {
  containerObject.Set(World::Current().Find(container));
  if (!containerObject)
    log::Error(
        "PoolManager for \"{}\": no active container object named \"{}\"; its copies are "
        "kept at the scene root",
        poolObjectName, container);
  const int size = std::max(poolSize, 0);
  // One spare slot, so a taker that puts back one more than it took does not allocate.
  pool.reserve(static_cast<std::size_t>(size) + 1);
  for (int i = 0; i < size; ++i) {
    GameObject* copy = makeCopy();
    if (!copy) continue;  // a bad template; Instantiate has logged why
    // Numbered, so an object path (in the log, from the automation driver) names one copy:
    // spawned enemies all sit at the scene root under their template's name.
    copy->SetName(copy->name() + " " + std::to_string(pool.size() + 1));
    copy->SetActive(false);
    copy->transform().SetParent(parentTransform(), true);
    pool.emplace_back(copy);
  }
  originalPoolSize = static_cast<int>(pool.size());
}

GameObject* PoolManager::Get() {
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    GameObject* copy = it->Get();
    if (!copy || copy->IsDestroying()) continue;
    pool.erase(it);
    object2Send.Set(copy);
    return copy;
  }
  // Running dry is an ordinary moment (a burst longer than the pool): the taker skips its
  // effect, and saying so in the log would only add noise and a formatted line to the frame.
  return nullptr;
}

void PoolManager::Put(GameObject& obj) {
  obj.SetActive(false);
  obj.transform().SetParent(parentTransform(), true);
  pool.emplace_back(&obj);
}

Transform* PoolManager::parentTransform() const {
  GameObject* c = containerObject.Get();
  return c ? &c->transform() : nullptr;
}

}  // namespace lc
