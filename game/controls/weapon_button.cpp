/*
 * Connects one weapon slot of the player's motor to a HUD button. Start resolves the motor, gun,
 * icon image and analytics object. Press either asks the motor for another weapon or changes the
 * gun's fire mode, and LateUpdate redraws the button from the motor's and gun's current state.
 * Nothing is redrawn in Press itself, so a change from any source shows up the same way.
 */
#include "game/controls/weapon_button.h"

#include <cstdio>
#include <string>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/motor/character_motor.h"
#include "game/services/analytics_event.h"

namespace lc {

namespace {

const AssetRef<Sprite>* GunIcon(const Gun& gun, bool fullAutomatic) {
  return fullAutomatic ? &gun.FullAutomaticIcon : &gun.SemiAutomaticIcon;
}

// LateUpdate asks for this every frame, so the comparison keeps SetActive for real changes.
void ShowIfDifferent(GameObject* element, bool shown) {
  if (element && element->activeSelf() != shown) element->SetActive(shown);
}

}  // namespace

bool ShowsFullAutomaticIcon(WeaponFireMode offered, WeaponCurrentFireMode current) {
  switch (offered) {
    case WeaponFireMode::SelectFire:
      return current == WeaponCurrentFireMode::FullAutomatic;
    case WeaponFireMode::OnlyAuto:
      return true;
    case WeaponFireMode::OnlySemi:
    case WeaponFireMode::Charge:
      return false;
  }
  // Reached only by a value outside the four enumerators; it falls back to the semi-automatic
  // icon.
  return false;
}

void WeaponButton::Reflect(TypeBuilder<WeaponButton>& t) {
  t.Field("weaponOrder", &WeaponButton::weaponOrder, "1-based weapon number, >= 1");
  t.Field("Motor", &WeaponButton::Motor, "the player's CharacterMotor");
  t.Field("selectedBackground", &WeaponButton::selectedBackground);
  t.Field("notSelectedBackground", &WeaponButton::notSelectedBackground);
  t.Field("Icon", &WeaponButton::Icon, "the fire-mode icon, with an Image");
  t.Field("canPress", &WeaponButton::canPress);
  t.Method("Press", &WeaponButton::Press);
}

void WeaponButton::TakeWeapon() {
  const CharacterMotor* motor = Motor.Get();
  // The order is 1-based: with two weapons, 1 and 2 read indices 0 and 1, while 0 and 3 return
  // here and leave `weapon_` as it was.
  if (!motor || weaponOrder < 1 || weaponOrder > static_cast<int>(motor->Weapons.size())) return;
  const GameObject* item = motor->Weapons[static_cast<std::size_t>(weaponOrder - 1)].Item.Get();
  weapon_.Set(item ? item->GetComponent<Gun>() : nullptr);
}

void WeaponButton::Start() {
  World& world = World::Current();
  if (!Motor)
    if (const GameObject* player = world.FindWithTag("Player"))
      Motor.Set(player->GetComponent<CharacterMotor>());
  TakeWeapon();
  const GameObject* icon = Icon.Get();
  iconImage.Set(icon ? icon->GetComponent<Image>() : nullptr);
  analyticsManager.Set(world.FindWithTag("AnalyticsManager"));
}

void WeaponButton::OnPointerDown(const ui::PointerEvent&) {
  Press();
}

void WeaponButton::Press() {
  CharacterMotor* motor = Motor.Get();
  if (!motor || !canPress) return;
  EventParams data;
  data.Set("coordinates", FormatVector(motor->transform().position()).view());
  if (motor->CurrentWeapon == weaponOrder) {
    // The slot may have had no gun on the first frame, so an empty reference is looked up again
    // before use.
    if (!weapon_) TakeWeapon();
    Gun* gun = weapon_.Get();
    // Read before ChangeFireMode, so the event reports the mode being left. With no gun the event
    // still goes out, as semi-automatic.
    const WeaponCurrentFireMode before =
        gun ? gun->GetCurrentFireMode() : WeaponCurrentFireMode::SemiAutomatic;
    // The enum value is used directly as an index, so the names must stay in the enumerators'
    // numeric order.
    data.Set("currentFireMode", EnumNames<WeaponCurrentFireMode>::names[static_cast<int>(before)]);
    SendAnalyticsEvent(analyticsManager.Get(), "fireModeChange", data);
    if (gun) gun->ChangeFireMode();
  } else {
    char id[16];
    const int n = std::snprintf(id, sizeof id, "%d", weaponOrder);
    data.Set("weaponID", std::string_view(id, static_cast<std::size_t>(n)));
    SendAnalyticsEvent(analyticsManager.Get(), "weaponChange", data);
    motor->InputWeapon(weaponOrder);
  }
}

void WeaponButton::LateUpdate() {
  const CharacterMotor* motor = Motor.Get();
  if (!motor) return;
  // Retries each frame until the slot yields a gun, which lets the button pick up a weapon that
  // arrives after Start.
  if (!weapon_) TakeWeapon();
  if (const Gun* gun = weapon_.Get(); gun && iconImage) {
    const bool full = ShowsFullAutomaticIcon(gun->fireMode, gun->GetCurrentFireMode());
    // A gun without an icon for this mode keeps the previous sprite, and an unchanged asset is not
    // assigned again.
    if (const AssetRef<Sprite>* icon = GunIcon(*gun, full);
        icon && icon->asset && iconImage->sprite.asset != icon->asset)
      iconImage->sprite = *icon;
  }
  // A dead player hides both backgrounds and the icon; a living one shows exactly one of the two
  // backgrounds.
  const bool alive = motor->IsAlive;
  const bool inHand = motor->CurrentWeapon == weaponOrder;
  ShowIfDifferent(selectedBackground.Get(), alive && inHand);
  ShowIfDifferent(notSelectedBackground.Get(), alive && !inHand);
  ShowIfDifferent(Icon.Get(), alive);
}

}  // namespace lc
