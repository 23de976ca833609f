#pragma once
// What a HUD button acting on the player's character finds on its first frame: the player's
// motor (through the attributes it was given, or those of the object tagged "Player"), the
// analytics relay, and the 2D collider that is its touch area.
#include "engine/core/ref.h"

namespace lc {

class BoxCollider2D;
class CharacterMotor;
class GameObject;
class HeroAttributes;

struct HeroButtonLinks {
  Ref<CharacterMotor> motor;
  Ref<GameObject> analyticsManager;
  Ref<BoxCollider2D> area;

  // Fills `hero` when it is empty, then the links.
  void Find(GameObject& button, Ref<HeroAttributes>& hero);
};

}  // namespace lc
