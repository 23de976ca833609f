/*
 * Uses the entered state's name as the clip name; without an Animation component nothing plays.
 */
#include "game/controls/play_state_clip.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"

namespace lc {

void PlayStateClip::OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int) {
  if (Animation* clips = animator.GetComponent<Animation>()) clips->Play(state.name);
}

}  // namespace lc
