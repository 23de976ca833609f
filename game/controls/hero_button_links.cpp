/*
 * Resolves a HUD button's references by tag, component and parent lookup.
 */
#include "game/controls/hero_button_links.h"

#include "engine/core/world.h"
#include "engine/ui/box_collider_2d.h"
#include "game/controls/movement_base.h"
#include "game/core/hero_attributes.h"
#include "game/motor/character_motor.h"

namespace lc {

void HeroButtonLinks::Find(GameObject& button, Ref<HeroAttributes>& hero) {
  World& world = World::Current();
  // Works on the caller's own reference, so a hero found here stays with the button.
  if (!hero)
    if (const GameObject* player = world.FindWithTag("Player"))
      hero.Set(player->GetComponent<HeroAttributes>());
  const HeroAttributes* h = hero.Get();
  // Without a hero the motor link becomes null, which callers must check.
  motor.Set(h ? h->GetComponent<CharacterMotor>() : nullptr);
  analyticsManager.Set(world.FindWithTag("AnalyticsManager"));
  area.Set(FindControlCollider(button));
}

}  // namespace lc
