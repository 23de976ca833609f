#include "game/effects/gun_particles_manager.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/prefab.h"
#include "game/effects/effect_pool.h"
#include "game/effects/gun_effects.h"

namespace lc {

GunParticlesManager::GunParticlesManager() = default;
GunParticlesManager::~GunParticlesManager() = default;

void GunParticlesManager::Reflect(TypeBuilder<GunParticlesManager>& t) {
  t.Field("smallParticle", &GunParticlesManager::smallParticle, "prefab: a small muzzle flash")
      .Field("largeParticle", &GunParticlesManager::largeParticle, "prefab: a large muzzle flash")
      .Field("shellParticle", &GunParticlesManager::shellParticle, "prefab: an ejected shell");
}

void GunParticlesManager::Start() {
  if (smallParticles) return;
  constexpr const char* kContainer = "GunParticleContainer";
  smallParticles = MakeEffectPool(*this, smallParticle, kPoolSize, kContainer);
  largeParticles = MakeEffectPool(*this, largeParticle, kPoolSize, kContainer);
  shellParticles = MakeEffectPool(*this, shellParticle, kPoolSize, kContainer);
  // Every gun of the level, the pooled enemies' included (their pools are made before this on
  // "GameManager"), gets room under its muzzle now rather than at its first shot.
  std::vector<GunEffects*> guns;
  World::Current().FindObjectsOfType(guns, true);
  for (GunEffects* gun : guns) gun->ReserveMuzzle();
}

PoolManager* GunParticlesManager::poolOf(GunParticle kind) const {
  switch (kind) {
    case GunParticle::Small:
      return smallParticles.get();
    case GunParticle::Large:
      return largeParticles.get();
    case GunParticle::Shell:
      return shellParticles.get();
  }
  return nullptr;
}

const PoolManager* GunParticlesManager::pool(GunParticle kind) const {
  return poolOf(kind);
}

void GunParticlesManager::Show(GunParticle kind, GameObject* parent, const Vec3& localPosition,
                               float delay, float keep) {
  if (delay <= 0) {
    ShowNow(kind, parent, localPosition, keep);
    return;
  }
  StartRoutine(ShowLater(this, kind, Ref<GameObject>(parent), parent != nullptr, localPosition,
                         delay, keep));
}

Routine GunParticlesManager::ShowLater(GunParticlesManager* self, GunParticle kind,
                                       Ref<GameObject> parent, bool parented, Vec3 localPosition,
                                       float delay, float keep) {
  co_await WaitSeconds(delay);
  // A muzzle that went meanwhile takes its flash with it.
  if (parented && !parent) co_return;
  self->ShowNow(kind, parent.Get(), localPosition, keep);
}

void GunParticlesManager::ShowNow(GunParticle kind, GameObject* parent, const Vec3& localPosition,
                                  float keep) {
  PoolManager* pool = poolOf(kind);
  GameObject* particle = pool ? pool->Get() : nullptr;
  if (!particle) return;
  particle->transform().SetParent(parent ? &parent->transform() : nullptr, true);
  particle->transform().SetLocalPosition(localPosition);
  particle->transform().SetLocalRotation(glm::identity<Quat>());
  particle->SetActive(true);
  RestartParticles(*particle);
  ReturnToPoolLater(*this, *pool, *particle, keep);
}

}  // namespace lc
