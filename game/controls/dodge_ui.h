#pragma once
// The tap-operated traversal button (it dodges nothing, whatever its name): a tap asks the
// player's motor once to vault over or climb its cover, and is reported. It shares the vault
// button with the hold-operated ActionButtonTouch, which asks in every frame a finger rests
// there; `progress` is shown while the player lives.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/controls/hero_button_links.h"
#include "game/controls/tap_input.h"

namespace lc {

template <class T>
class TypeBuilder;
class BoxCollider2D;
class CharacterMotor;
class HeroAttributes;

class DodgeUI final : public Behaviour {
 public:
  // ---- designer settings
  Ref<HeroAttributes> hero;  // empty: the one on the object tagged "Player"
  Ref<GameObject> progress;  // shown while the player lives; may be absent

  const TapInput& tapInput() const { return tap_; }
  CharacterMotor* motor() const { return links_.motor.Get(); }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<DodgeUI>& t);

 private:
  HeroButtonLinks links_;
  TapInput tap_;
};

}  // namespace lc
