#include "game/effects/effect_pool.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/prefab.h"
#include "engine/render/particle_system.h"

namespace lc {
namespace {

Routine PutBackAfter(PoolManager* pool, Ref<GameObject> copy, float seconds) {
  co_await WaitSeconds(seconds);
  // A copy destroyed meanwhile (its parent went with the scene) is simply gone.
  if (GameObject* object = copy.Get(); object && !object->IsDestroying()) pool->Put(*object);
}

}  // namespace

std::unique_ptr<PoolManager> MakeEffectPool(const Behaviour& owner,
                                            const AssetRef<data::Prefab>& prefab, int size,
                                            const char* container) {
  if (!prefab) {
    log::Error("{} on {}: no template for the pool in \"{}\"; those effects are not shown",
               owner.type().name(), owner.gameObject().Path(), container);
    return nullptr;
  }
  auto pool = std::make_unique<PoolManager>(size, *prefab.get(), container);
  if (GameObject* holder = pool->containerObject.Get()) ReserveEffectChildren(*holder, size + 1);
  return pool;
}

void ReturnToPoolLater(Behaviour& owner, PoolManager& pool, GameObject& copy, float seconds) {
  owner.StartRoutine(PutBackAfter(&pool, Ref<GameObject>(&copy), seconds));
}

void RestartParticles(GameObject& copy) {
  if (auto* own = copy.GetComponent<ParticleSystem>()) own->Restart();
  for (Transform* child : copy.transform().children())
    if (auto* particles = child->gameObject().GetComponent<ParticleSystem>()) particles->Restart();
}

void ReserveEffectChildren(GameObject& parent, int count) {
  Transform& t = parent.transform();
  t.ReserveChildren(t.children().size() + static_cast<std::size_t>(count));
}

}  // namespace lc
