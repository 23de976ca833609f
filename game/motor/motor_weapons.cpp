// Weapons in hand: changes, shots asked of the gun, reloads, the look and fire targets, combo.
#include <charconv>
#include <string_view>

#include "engine/anim/animator.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"
#include "game/motor/motor_messages.h"
#include "game/motor/motor_sounds.h"
#include "game/services/analytics_event.h"

namespace lc {

void CharacterMotor::ShowWeapon(int id, bool inHand) {
  if (id < 1 || id > static_cast<int>(Weapons.size())) return;
  const WeaponDescription& w = Weapons[static_cast<std::size_t>(id - 1)];
  if (GameObject* item = w.Item.Get(); item && item->activeSelf() != inHand)
    item->SetActive(inHand);
  if (GameObject* holster = w.Holster.Get(); holster && holster->activeSelf() == inHand)
    holster->SetActive(!inHand);
}

void CharacterMotor::AssignGunZones() {
  for (const WeaponDescription& w : Weapons) {
    const GameObject* item = w.Item.Get();
    Gun* gun = item ? item->GetComponent<Gun>() : nullptr;
    if (gun) gun->zone = w.Type == WeaponType::Rifle ? farZone_ : middleZone_;
  }
}

void CharacterMotor::UpdateWeaponChange(float dt) {
  if (!isChangingWeapon_) {
    // CurrentWeapon set directly (the spawner arms a new enemy that way): swap at once.
    if (shownWeapon_ != CurrentWeapon) {
      ShowWeapon(shownWeapon_, false);
      ShowWeapon(CurrentWeapon, true);
      shownWeapon_ = CurrentWeapon;
    }
    return;
  }
  changeElapsed_ += dt;
  // The old weapon goes away and the new one comes out halfway through the change.
  if (shownWeapon_ != CurrentWeapon && changeElapsed_ >= WeaponChangeTime * 0.5f) {
    ShowWeapon(shownWeapon_, false);
    ShowWeapon(CurrentWeapon, true);
    shownWeapon_ = CurrentWeapon;
  }
  if (changeElapsed_ >= WeaponChangeTime) isChangingWeapon_ = false;
}

void CharacterMotor::UpdateGuns() {
  Gun* gun = GetGun();
  if (!gun) return;
  const bool ready = IsGunReady();
  gun->Allow(ready);
  if (wantsToFire_ && ready) gun->Fire();
}

void CharacterMotor::UpdateReload() {
  if (!wantsToReload_ || isChangingWeapon_) return;
  Gun* gun = GetGun();
  // A full clip has nothing to reload: no sounds, no report of a reload that does not happen.
  if (!gun || gun->IsReloading() || gun->Clip >= gun->ClipSize) return;
  if (playerCharacter_) {
    char count[16];
    const auto written = std::to_chars(count, count + sizeof count, gun->Clip).ptr;
    EventParams data;
    data.Set("coordinates", FormatVector(transform().position()).view());
    data.Set("ammoCount", std::string_view(count, static_cast<std::size_t>(written - count)));
    SendAnalyticsEvent(analyticsManager_.Get(), "playerReload", data);
  }
  gun->gameObject().SendMessage(kOnReloadStart);
}

void CharacterMotor::SetLookTarget(const Vec3& point) {
  Vec3 target = point;
  if (const Gun* gun = GetGun()) {
    const Vec3 from = gun->transform().position();
    const float d = Magnitude(target - from);
    if (d < 2.0f && d > 0.01f) target = from + (target - from) * (2.0f / d);
  }
  ResolveLookAngle();  // a second target in one frame: the first one's yaw may still count
  lookTarget_ = target;
  lookFrom_ = transform().position();
  lookAnglePending_ = true;
}

void CharacterMotor::SetFireTarget(const Vec3& point) {
  fireTarget_ = point;
}

void CharacterMotor::AddCombo() {
  const Gun* gun = GetGun();
  if (gun && gun->GetCurrentFireMode() == WeaponCurrentFireMode::SemiAutomatic && gun->canCombo) {
    ++comboCount;
  } else {
    comboCount = 1;
  }
}

void CharacterMotor::ResetCombo() {
  if (comboCount > 1) PlayMotorSound("ComboReset", transform().position());
  comboCount = 0;
}

}  // namespace lc
