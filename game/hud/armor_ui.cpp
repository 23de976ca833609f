#include "game/hud/armor_ui.h"

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/hero_attributes.h"

namespace lc {
namespace {

void ShowOnly(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void ArmorUI::Reflect(TypeBuilder<ArmorUI>& t) {
  t.Field("hero", &ArmorUI::hero, "empty: the HeroAttributes of the object tagged \"Player\"")
      .Field("fullArmor", &ArmorUI::fullArmor)
      .Field("halfArmor", &ArmorUI::halfArmor)
      .Field("noArmor", &ArmorUI::noArmor)
      .Field("currentArmorLabel", &ArmorUI::currentArmorLabel)
      .Field("totalArmorLabel", &ArmorUI::totalArmorLabel)
      .Field("currentArmor", &ArmorUI::currentArmor)
      .Field("totalArmor", &ArmorUI::totalArmor);
  t.Method("checkArmor", &ArmorUI::checkArmor);
}

void ArmorUI::Start() {
  if (!hero)
    if (const GameObject* player = World::Current().FindWithTag("Player"))
      hero.Set(player->GetComponent<HeroAttributes>());
  checkArmor();
}

void ArmorUI::checkArmor() {
  if (const HeroAttributes* h = hero.Get()) ShowArmor(h->Armor());
}

void ArmorUI::ShowArmor(int armor) {
  if (armor < 0 || armor > 2) return;
  ShowOnly(fullArmor.Get(), armor == 2);
  ShowOnly(halfArmor.Get(), armor == 1);
  ShowOnly(noArmor.Get(), armor == 0);
  currentArmor = armor * 50;
}

}  // namespace lc
