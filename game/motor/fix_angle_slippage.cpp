/*
 * Turns contact with this object into the inRamp flag of the character motor on the other
 * collider's object; a collider without a motor changes nothing.
 */
#include "game/motor/fix_angle_slippage.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/motor/character_motor.h"

namespace lc {

namespace {

CharacterMotor* MotorOf(const Collision& collision) {
  return collision.collider ? collision.collider->GetComponent<CharacterMotor>() : nullptr;
}

}  // namespace

void FixAngleSlippage::OnCollisionEnter(const Collision& collision) {
  if (CharacterMotor* motor = MotorOf(collision)) motor->inRamp = true;
}

void FixAngleSlippage::OnCollisionExit(const Collision& collision) {
  if (CharacterMotor* motor = MotorOf(collision)) motor->inRamp = false;
}

}  // namespace lc
