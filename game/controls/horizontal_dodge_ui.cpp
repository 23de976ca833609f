/*
 * Gates a tapped dodge by a cooldown measured from the motor's dodgeMoment, and shows the same
 * value on a gauge and an animator flag. Update feeds taps to Dodge, which sets flags on the motor
 * and leaves dodgeMoment alone. LateUpdate then reads the motor again to refresh the display.
 */
#include "game/controls/horizontal_dodge_ui.h"

#include <algorithm>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/rect_transform.h"
#include "game/core/hero_attributes.h"
#include "game/motor/character_motor.h"
#include "game/services/analytics_event.h"

namespace lc {

void HorizontalDodgeUI::Reflect(TypeBuilder<HorizontalDodgeUI>& t) {
  t.Field("hero", &HorizontalDodgeUI::hero, "the player's HeroAttributes; null: found by tag");
  t.Field("progress", &HorizontalDodgeUI::progress, "the cooldown gauge, filled from the bottom");
}

void HorizontalDodgeUI::Start() {
  links_.Find(gameObject(), hero);
  animator_.Set(GetComponent<Animator>());
  tap_.Reset();
}

float HorizontalDodgeUI::CalculateDodgeCooldown(float dodgeTime) const {
  const HeroAttributes* h = hero.Get();
  const float cooldown = h ? h->RollingCooldown() : 0;
  // Infinity passes the readiness test and fills the gauge, so a missing hero or a non-positive
  // cooldown means no waiting. The negated test catches NaN too.
  if (!(cooldown > 0)) return std::numeric_limits<float>::infinity();
  // With a 10 s cooldown, 11 s after dodgeTime gives 2 × 11 / 10 = 2.2, which is kReady.
  return static_cast<float>(2.0 * (Time::time() - dodgeTime) / cooldown);
}

void HorizontalDodgeUI::Update() {
  if (!links_.area) links_.area.Set(FindControlCollider(gameObject()));
  if (tap_.Update(links_.area.Get(), Time::time())) Dodge();
}

void HorizontalDodgeUI::Dodge() {
  CharacterMotor* motor = links_.motor.Get();
  if (!motor || CalculateDodgeCooldown(motor->dodgeMoment) < kReady) return;
  EventParams data;
  data.Set("coordinates", FormatVector(motor->transform().position()).view());
  SendAnalyticsEvent(links_.analyticsManager.Get(), "playerInputAbility", data);
  motor->inDodge = true;
  motor->dodging = true;
  motor->dodgeEffect = true;
}

void HorizontalDodgeUI::LateUpdate() {
  const CharacterMotor* motor = links_.motor.Get();
  if (!motor) return;
  const float v = CalculateDodgeCooldown(motor->dodgeMoment);
  ShowReady(v > kReady);
  RectTransform* gauge = progress.Get();
  if (!gauge) return;
  // The top anchor is the filled share: v = 1.1 gives 0.5. The lower clamp covers a dodgeMoment
  // later than now.
  const Vec2 top(1, v > kReady ? 1.0f : std::max(0.0f, v / kReady));
  if (gauge->anchorMax() != top) gauge->SetAnchorMax(top);
  GameObject& shown = gauge->gameObject();
  if (shown.activeSelf() != motor->IsAlive) shown.SetActive(motor->IsAlive);
}

void HorizontalDodgeUI::ShowReady(bool ready) {
  // The animator hears changes, not a value per frame.
  if (ready == dodgeEnabled_) return;
  dodgeEnabled_ = ready;
  if (Animator* a = animator_.Get()) a->SetBool("dodgeEnabled", ready);
}

// A press cut short by the button going away (a pause hides the HUD) is no tap when it returns.
void HorizontalDodgeUI::OnDisable() {
  tap_.Reset();
}

}  // namespace lc
