#include "game/motor/gun.h"

#include "engine/core/type_builder.h"
#include "game/motor/motor_messages.h"

namespace lc {

WeaponCurrentFireMode InitialFireMode(WeaponFireMode mode) {
  switch (mode) {
    case WeaponFireMode::OnlyAuto:
      return WeaponCurrentFireMode::FullAutomatic;
    case WeaponFireMode::Charge:
      return WeaponCurrentFireMode::Charge;
    case WeaponFireMode::OnlySemi:
    case WeaponFireMode::SelectFire:
      break;
  }
  return WeaponCurrentFireMode::SemiAutomatic;
}

void Gun::Reflect(TypeBuilder<Gun>& t) {
  t.Field("Name", &Gun::Name)
      .Field("ClipSize", &Gun::ClipSize, "shots, >= 0")
      .Field("Clip", &Gun::Clip, "shots left, 0..ClipSize")
      .Field("ReloadTime", &Gun::ReloadTime, "seconds, >= 0")
      .Field("fireMode", &Gun::fireMode)
      .Field("currentFireMode", &Gun::currentFireMode, "derived from fireMode on the first frame")
      .Field("canCombo", &Gun::canCombo)
      .Field("zone", &Gun::zone, "set by the character motor from the weapon type");
  t.On(kOnReloadStart, &Gun::OnReloadStart);
}

void Gun::Start() {
  currentFireMode = InitialFireMode(fireMode);
}

void Gun::OnDisable() {
  // A reload cut short leaves the clip as it was.
  if (reloadRoutine_.IsValid()) StopRoutine(reloadRoutine_);
  reloading_ = false;
  reloadRoutine_ = {};
}

void Gun::OnReloadStart() {
  if (reloading_ || Clip >= ClipSize) return;
  if (ReloadTime <= 0 || !isActiveAndEnabled()) {
    Reload();
    return;
  }
  reloading_ = true;
  reloadRoutine_ = StartRoutine(ReloadRoutine(this, ReloadTime));
}

Routine Gun::ReloadRoutine(Gun* self, float seconds) {
  co_await WaitSeconds(seconds);
  self->Reload();
  self->reloading_ = false;
  self->reloadRoutine_ = {};
}

}  // namespace lc
