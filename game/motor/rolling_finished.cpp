/*
 * Marks the end of the roll on the character's motor with the current game time, then starts the
 * dodge sound and the slow-motion mix. An animator without a CharacterMotor beside it triggers
 * none of this.
 */
#include "game/motor/rolling_finished.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "game/motor/character_motor.h"
#include "game/motor/motor_sounds.h"

namespace lc {

void RollingFinished::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  CharacterMotor* motor = animator.GetComponent<CharacterMotor>();
  if (!motor) return;
  motor->dodgeMoment = static_cast<float>(Time::time());
  motor->canDodge = true;
  PlayMotorSound("Dodge", motor->transform().position());
  StartBulletTimeSnapshot();
}

}  // namespace lc
