/*
 * Implements the parts of the enemy record that reach other components: the speed setter pushes
 * into the motor, and the getters' shared gate pulls in the type component's values.
 */
#include "game/core/enemy_attributes.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "game/motor/character_motor.h"

namespace lc {

// Reading a property goes through the getters, so inspecting a fresh enemy by reflection can
// itself trigger the handover.
void EnemyAttributes::Reflect(TypeBuilder<EnemyAttributes>& t) {
  t.Property("Accuracy", &EnemyAttributes::Accuracy, &EnemyAttributes::SetAccuracy)
      .Property("TopSpeed", &EnemyAttributes::TopSpeed, &EnemyAttributes::SetTopSpeed)
      .Property("Defense", &EnemyAttributes::Defense, &EnemyAttributes::SetDefense)
      .Property("HeadArmor", &EnemyAttributes::HeadArmor, &EnemyAttributes::SetHeadArmor)
      .Property("BodyArmor", &EnemyAttributes::BodyArmor, &EnemyAttributes::SetBodyArmor)
      .Property("Cover", &EnemyAttributes::Cover, &EnemyAttributes::SetCover, "percent")
      .Property("CombatSkill", &EnemyAttributes::CombatSkill, &EnemyAttributes::SetCombatSkill)
      .Property("CounterSkill", &EnemyAttributes::CounterSkill, &EnemyAttributes::SetCounterSkill)
      .Property("Stamina", &EnemyAttributes::Stamina, &EnemyAttributes::SetStamina)
      .Property("BurstCount", &EnemyAttributes::BurstCount, &EnemyAttributes::SetBurstCount)
      .Property("BurstRange", &EnemyAttributes::BurstRange, &EnemyAttributes::SetBurstRange)
      .Property("Rank", &EnemyAttributes::Rank, &EnemyAttributes::SetRank)
      .Property("Type", &EnemyAttributes::Type, &EnemyAttributes::SetEnemyType);
}

void EnemyAttributes::SetTopSpeed(float v) {
  _topSpeed = v;
  // Without a motor on the object, only the record changes.
  if (CharacterMotor* motor = GetComponent<CharacterMotor>()) motor->motorSpeed = v;
}

const EnemyAttributes& EnemyAttributes::Filled() const {
  // HandOver must lead to MarkHandedOver, or every getter call repeats the lookup. With no source
  // component the defaults are returned, and a later read looks again.
  if (!handedOver_)
    if (EnemyAttributeSource* source = GetComponent<EnemyAttributeSource>()) source->HandOver();
  return *this;
}

}  // namespace lc
