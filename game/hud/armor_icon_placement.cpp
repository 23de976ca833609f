/*
 * Shows and hides an enemy's marker and ring as one. turnOnHUD, turnOffHUD and HideIcons all lead
 * to switchHUD, which sets the active state of the two objects; the nine icon references are
 * exposed to data but not switched.
 */
#include "game/hud/armor_icon_placement.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

namespace lc {

void ArmorIconPlacement::Reflect(TypeBuilder<ArmorIconPlacement>& t) {
  t.Field("characterCircle", &ArmorIconPlacement::characterCircle, "the marker under the enemy");
  t.Field("noArmorIcon", &ArmorIconPlacement::noArmorIcon);
  t.Field("halfArmorIcon", &ArmorIconPlacement::halfArmorIcon);
  t.Field("fullArmorIcon", &ArmorIconPlacement::fullArmorIcon);
  t.Field("noHeadArmorIcon", &ArmorIconPlacement::noHeadArmorIcon);
  t.Field("halfHeadArmorIcon", &ArmorIconPlacement::halfHeadArmorIcon);
  t.Field("fullHeadArmorIcon", &ArmorIconPlacement::fullHeadArmorIcon);
  t.Field("stunCounter1", &ArmorIconPlacement::stunCounter1);
  t.Field("stunCounter2", &ArmorIconPlacement::stunCounter2);
  t.Field("stunCounter3", &ArmorIconPlacement::stunCounter3);
  t.Field("progressRing", &ArmorIconPlacement::progressRing,
          "the ring that shows the enemy's targeting meter");
  t.Method("turnOnHUD", &ArmorIconPlacement::turnOnHUD);
  t.Method("turnOffHUD", &ArmorIconPlacement::turnOffHUD);
  t.Method("switchHUD", &ArmorIconPlacement::switchHUD);
}

void ArmorIconPlacement::switchHUD(bool state) {
  // Each reference is checked alone, so an enemy with only one of the two still has it switched.
  // The state is set, not toggled, so calls need not come in pairs.
  if (GameObject* circle = characterCircle.Get()) circle->SetActive(state);
  if (GameObject* ring = progressRing.Get()) ring->SetActive(state);
}

}  // namespace lc
