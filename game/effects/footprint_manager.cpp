#include "game/effects/footprint_manager.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/data/prefab.h"
#include "game/effects/effect_pool.h"

namespace lc {

FootprintManager::FootprintManager() = default;
FootprintManager::~FootprintManager() = default;

void FootprintManager::Reflect(TypeBuilder<FootprintManager>& t) {
  t.Field("footprint", &FootprintManager::footprint, "prefab: a footprint with its animation");
}

void FootprintManager::Start() {
  if (footprintPool) return;
  footprintPool = MakeEffectPool(*this, footprint, kPoolSize, "FootprintContainer");
}

bool FootprintManager::Place(const Vec3& position, const Vec3& eulerAngles) {
  GameObject* print = footprintPool ? footprintPool->Get() : nullptr;
  if (!print) return false;
  print->transform().SetEulerAngles(eulerAngles);
  print->transform().SetPosition(position);
  print->SetActive(true);
  float seconds = 0;
  if (auto* animation = print->GetComponent<Animation>()) {
    animation->Stop();
    animation->Play();
    if (const AnimationClip* clip = animation->defaultClip()) seconds = clip->length;
  }
  ReturnToPoolLater(*this, *footprintPool, *print, seconds);
  return true;
}

}  // namespace lc
