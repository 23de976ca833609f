#pragma once
// One HUD button per weapon slot. Pressing the button of a weapon not in hand takes it; pressing
// the button of the weapon in hand switches its fire mode (only select-fire guns have another).
// The button shows which weapon is in hand and the gun's fire-mode icon while the player lives.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"
#include "game/motor/gun.h"

namespace lc {

template <class T>
class TypeBuilder;
class CharacterMotor;
class Image;

// Whether the button of a gun with these modes shows the full-automatic icon (else the
// semi-automatic one).
bool ShowsFullAutomaticIcon(WeaponFireMode offered, WeaponCurrentFireMode current);

class WeaponButton : public Behaviour, public ui::PointerDownHandler {
 public:
  static void Reflect(TypeBuilder<WeaponButton>& t);

  // ---- designer settings
  int weaponOrder = 1;        // 1-based index into the motor's Weapons, as InputWeapon takes it
  Ref<CharacterMotor> Motor;  // empty: the motor of the object tagged "Player", on the first frame
  Ref<GameObject> selectedBackground;     // shown while this weapon is in hand
  Ref<GameObject> notSelectedBackground;  // shown while another one is
  Ref<GameObject> Icon;                   // the fire-mode icon, shown while the player lives
  bool canPress = true;                   // the tutorial switches it

  Gun* weapon() const { return weapon_.Get(); }

  // Selects this weapon or, when it is in hand, switches its fire mode. Pointers and the
  // desktop controls' weapon keys come here alike.
  void Press();
  void OnPointerDown(const ui::PointerEvent& e) override;

  void Start() override;
  void LateUpdate() override;

 private:
  void TakeWeapon();

  Ref<Gun> weapon_;
  Ref<Image> iconImage;
  Ref<GameObject> analyticsManager;
};

}  // namespace lc
