/*
 * Polls a tap detector each frame and turns a completed tap into an analytics event followed by
 * one traversal request to the player's motor. Start resolves the links and clears the tap state
 * before the first poll, and LateUpdate copies the motor's IsAlive onto the progress object.
 */
#include "game/controls/dodge_ui.h"

#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider_2d.h"
#include "game/core/hero_attributes.h"
#include "game/motor/character_motor.h"
#include "game/services/analytics_event.h"

namespace lc {

void DodgeUI::Reflect(TypeBuilder<DodgeUI>& t) {
  t.Field("hero", &DodgeUI::hero, "the player's HeroAttributes; null: found by tag");
  t.Field("progress", &DodgeUI::progress, "shown while the player lives");
}

void DodgeUI::Start() {
  links_.Find(gameObject(), hero);
  tap_.Reset();
}

void DodgeUI::Update() {
  // An empty area link is looked up again before polling. While it stays empty, no press counts as
  // inside, so no tap can begin.
  if (!links_.area) links_.area.Set(FindControlCollider(gameObject()));
  if (!tap_.Update(links_.area.Get(), Time::time())) return;
  CharacterMotor* motor = links_.motor.Get();
  if (!motor) return;
  EventParams data;
  data.Set("coordinates", FormatVector(motor->transform().position()).view());
  SendAnalyticsEvent(links_.analyticsManager.Get(), "playerInputTraversal", data);
  motor->InputTraversal();
}

void DodgeUI::LateUpdate() {
  const CharacterMotor* motor = links_.motor.Get();
  GameObject* shown = progress.Get();
  if (motor && shown && shown->activeSelf() != motor->IsAlive) shown->SetActive(motor->IsAlive);
}

// A press cut short by the button going away (a pause hides the HUD) is no tap when it returns.
void DodgeUI::OnDisable() {
  tap_.Reset();
}

}  // namespace lc
