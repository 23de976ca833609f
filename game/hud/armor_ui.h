#pragma once
// The HUD's armour indicator: full, half or empty as the hero's armour is 2, 1 or 0 (any other
// value leaves it as it is). Looked at every frame.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class HeroAttributes;
class Text;

class ArmorUI : public Behaviour {
 public:
  Ref<HeroAttributes> hero;  // empty: the one on the object tagged "Player"
  Ref<GameObject> fullArmor;
  Ref<GameObject> halfArmor;
  Ref<GameObject> noArmor;
  Ref<Text> currentArmorLabel;
  Ref<Text> totalArmorLabel;
  int currentArmor = 0;
  int totalArmor = 100;

  void checkArmor();
  // The indicator for an armour value (what checkArmor does with the hero's).
  void ShowArmor(int armor);

  void Start() override;
  void Update() override { checkArmor(); }

  static void Reflect(TypeBuilder<ArmorUI>& t);
};

}  // namespace lc
