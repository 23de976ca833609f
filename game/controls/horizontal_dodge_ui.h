#pragma once
// The HUD's dodge button. A tap on it, once its cooldown has run, makes the player's character
// roll; the end of the roll starts the slow motion (the motor and the roll state's behaviour do
// the rest). The cooldown runs in game time from the motor's dodgeMoment, the end of the last
// roll, so it is full 1.1 × the hero's RollingCooldown after it; `progress` shows it as a gauge
// that fills from the bottom, and the button's animator hears "dodgeEnabled" flip when the
// gauge fills and when it empties.
//
// The cooldown alone gates a tap: neither a dead player nor a dodge already under way refuses
// it. Touches, the mouse and the desktop dodge key (a finger put on the button) all tap it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/controls/hero_button_links.h"
#include "game/controls/tap_input.h"

namespace lc {

template <class T>
class TypeBuilder;
class Animator;
class BoxCollider2D;
class CharacterMotor;
class HeroAttributes;
class RectTransform;

class HorizontalDodgeUI final : public Behaviour {
 public:
  // The cooldown value at which the button is ready.
  static constexpr float kReady = 2.2f;

  // ---- designer settings
  Ref<HeroAttributes> hero;     // empty: the one on the object tagged "Player"
  Ref<RectTransform> progress;  // the gauge; may be absent (the button still works)

  // 2 × (now − dodgeTime) ÷ hero.RollingCooldown, now being the game time; ready at kReady.
  // A cooldown of zero or less waits for nothing.
  float CalculateDodgeCooldown(float dodgeTime) const;
  bool dodgeEnabled() const { return dodgeEnabled_; }
  const TapInput& tapInput() const { return tap_; }
  CharacterMotor* motor() const { return links_.motor.Get(); }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<HorizontalDodgeUI>& t);

 private:
  void Dodge();
  void ShowReady(bool ready);

  HeroButtonLinks links_;
  Ref<Animator> animator_;
  TapInput tap_;
  bool dodgeEnabled_ = false;
};

}  // namespace lc
