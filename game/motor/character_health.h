#pragma once
// A character's health: takes the damage of hits aimed at it, regenerates, and announces the
// death with "OnDead". The player's and the enemies' values come from the tuning record.
// A hit's damage is taken whole: the shooter decided the victim before the shot flew (a kill
// target has the health of one hit), so neither side's armour level reduces it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace lc {

template <class T>
class TypeBuilder;
struct Hit;

class CharacterHealth : public Behaviour {
 public:
  float Health = 100;
  float MaxHealth = 100;
  float Regeneration = 0;  // health per second of game time

  // Deals `amount` as a hit from `attacker` aimed at this character.
  void Deal(float amount, GameObject* attacker);

  void Start() override;
  void LateUpdate() override;
  void OnHit(const Hit& hit);

  static void Reflect(TypeBuilder<CharacterHealth>& t);
};

}  // namespace lc
