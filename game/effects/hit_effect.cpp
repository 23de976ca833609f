#include "game/effects/hit_effect.h"

#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/prefab.h"
#include "game/core/gameplay_stats.h"
#include "game/effects/blood_particle_manager.h"
#include "game/effects/bullet_impact.h"
#include "game/effects/bullet_impact_manager.h"
#include "game/effects/effect_pool.h"
#include "game/effects/gun_effects.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"
#include "game/motor/hit.h"
#include "game/motor/motor_messages.h"

namespace lc {
namespace {

bool SameTemplate(const AssetRef<data::Prefab>& a, const AssetRef<data::Prefab>& b) {
  if (!a || !b) return false;
  return a.get() == b.get() || a.name == b.name;
}

}  // namespace

float YawToward(const Vec3& from, const Vec3& toward) {
  const Vec3 d = toward - from;
  return std::atan2(d.x, d.z) * 57.29578f;
}

void HitEffect::Reflect(TypeBuilder<HitEffect>& t) {
  t.Field("Effect", &HitEffect::Effect, "set on characters (flesh: blood); empty on scenery")
      .Field("DestroyAfter", &HitEffect::DestroyAfter,
             "seconds; set from hitEffectDissipateTime on the first frame");
  t.On(kOnHit, &HitEffect::OnHit);
}

void HitEffect::Start() {
  FindReferences();
}

void HitEffect::FindReferences() {
  if (referencesFound_) return;
  referencesFound_ = true;
  if (const GameObject* manager = World::Current().Find("GameManager")) {
    impactsManager.Set(manager->GetComponent<BulletImpactManager>());
    bloodParticleMgn.Set(manager->GetComponent<BloodParticleManager>());
    gameManager.Set(manager->GetComponent<GameplayStats>());
  }
  if (const GameplayStats* stats = gameManager.Get()) DestroyAfter = stats->hitEffectDissipateTime;
}

GameObject* HitEffect::TakeImpact(const Hit& hit, int& size) {
  BulletImpactManager* impacts = impactsManager.Get();
  if (!impacts) return nullptr;
  const GameObject* attacker = hit.Attacker.Get();
  const auto* motor = attacker ? attacker->GetComponent<CharacterMotor>() : nullptr;
  const Gun* gun = motor ? motor->GetGun() : nullptr;
  const auto* effects = gun ? gun->GetComponent<GunEffects>() : nullptr;
  if (effects && SameTemplate(effects->ImpactEffect, impacts->normalImpact)) {
    size = 1;
    return impacts->GetNormalImpact();
  }
  if (effects && SameTemplate(effects->ImpactEffect, impacts->heavyImpact)) {
    size = 2;
    return impacts->GetHeavyImpact();
  }
  size = 3;
  return impacts->GetMassiveImpact();
}

void HitEffect::OnHit(const Hit& hit) {
  FindReferences();
  const bool flesh = static_cast<bool>(Effect);
  int size = 0;
  GameObject* effect = nullptr;
  if (!flesh) {
    effect = TakeImpact(hit, size);
  } else if (hit.Target.Get() == &gameObject()) {
    if (BloodParticleManager* blood = bloodParticleMgn.Get()) effect = blood->GetBlood();
  }
  if (!effect) return;

  Transform& t = effect->transform();
  t.SetParent(nullptr, true);
  t.SetPosition(hit.Position + kUp * kRaise);
  const GameObject* attacker = hit.Attacker.Get();
  if (!flesh) {
    const Vec3 from = attacker ? attacker->transform().position() : t.position();
    t.SetEulerAngles(Vec3(90, YawToward(t.position(), from), 0));
    if (auto* mark = effect->GetComponent<BulletImpact>()) mark->impactSize = size;
    const GameplayStats* stats = gameManager.Get();
    if (BulletImpactManager* impacts = impactsManager.Get())
      impacts->RecycleLater(*effect, stats ? stats->bulletImpactDissipateTime : 0.85f);
  } else {
    if (attacker) t.SetRotation(attacker->transform().rotation());
    if (BloodParticleManager* blood = bloodParticleMgn.Get())
      blood->CollectLater(*effect, DestroyAfter);
  }
  effect->SetActive(true);
  RestartParticles(*effect);
}

}  // namespace lc
