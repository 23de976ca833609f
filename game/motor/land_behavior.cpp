/*
 * Plays the "Land" sound at the animator's position when its animation state is entered.
 */
#include "game/motor/land_behavior.h"

#include "engine/anim/animator.h"
#include "game/motor/motor_sounds.h"

namespace lc {

void LandBehavior::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  PlayMotorSound("Land", animator.transform().position());
}

}  // namespace lc
