#include "game/effects/gun_effects.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/prefab.h"
#include "game/effects/effect_pool.h"
#include "game/effects/gun_particles_manager.h"
#include "game/motor/gun.h"
#include "game/motor/motor_messages.h"
#include "game/motor/motor_sounds.h"

namespace lc {

bool MuzzleFlashFor(float damage, GunParticle& kind) {
  // Truncated as a whole number first: 1.9 is a small flash, 3.5 a large one.
  if (!std::isfinite(damage) || std::fabs(damage) > 1e6f) return false;
  switch (static_cast<int>(damage)) {
    case 1:
      kind = GunParticle::Small;
      return true;
    case 2:
    case 3:
      kind = GunParticle::Large;
      return true;
    default:
      return false;
  }
}

void GunEffects::Reflect(TypeBuilder<GunEffects>& t) {
  t.Field("ImpactEffect", &GunEffects::ImpactEffect,
          "prefab: the impact its bullets leave on scenery (one of the impact manager's three)");
  t.On(kOnFire, &GunEffects::OnFire);
  t.On(kOnReloadStart, &GunEffects::OnReloadStart);
}

void GunEffects::Start() {
  FindReferences();
}

void GunEffects::FindReferences() {
  if (referencesFound_) return;
  referencesFound_ = true;
  gun.Set(GetComponent<Gun>());
  if (const GameObject* manager = World::Current().Find("GameManager"))
    particlesMgn.Set(manager->GetComponent<GunParticlesManager>());
  shotEvent();
}

void GunEffects::ReserveMuzzle() {
  if (const Gun* g = GetComponent<Gun>())
    if (GameObject* muzzle = g->Aim.Get()) ReserveEffectChildren(*muzzle, kFlashesPerMuzzle);
}

const std::string& GunEffects::shotEvent() {
  const Gun* g = gun.Get();
  const std::string& name = g ? g->Name : shotEventOf_;
  if (shotEvent_.empty() || name != shotEventOf_) {
    shotEventOf_ = name;
    shotEvent_ = name + "Shot";
  }
  return shotEvent_;
}

void GunEffects::OnFire(const float& delay) {
  FindReferences();
  const Gun* g = gun.Get();
  GameObject* muzzle = g ? g->Aim.Get() : nullptr;
  if (!muzzle) return;
  if (GunParticlesManager* particles = particlesMgn.Get()) {
    GunParticle flash{};
    if (MuzzleFlashFor(g->Damage, flash))
      particles->Show(flash, muzzle, Vec3(0), delay, kFlashSeconds);
    particles->Show(GunParticle::Shell, nullptr, transform().position(), delay, kShellSeconds);
  }
  if (delay <= 0) {
    PlayShot();
  } else {
    StartRoutine(PlayLater(this, delay));
  }
}

void GunEffects::PlayShot() {
  PlayMotorSound(shotEvent(), transform().position());
}

Routine GunEffects::PlayLater(GunEffects* self, float delay) {
  co_await WaitSeconds(delay);
  self->PlayShot();
}

void GunEffects::OnReloadStart() {
  FindReferences();
  if (!gun) return;
  StartRoutine(ReloadSounds(this));
}

Routine GunEffects::ReloadSounds(GunEffects* self) {
  co_await WaitSeconds(kEjectDelay);
  PlayMotorSound("EjectLeaver", self->transform().position());
  const Gun* g = self->gun.Get();
  co_await WaitSeconds(g ? g->rechamberDelay : 0);
  PlayMotorSound("RechamberLeaver", self->transform().position());
}

}  // namespace lc
