#pragma once
// Gives a HUD animator a look: hung on a state, it plays the clip of the same name on the
// object's Animation when the state is entered. The dodge button's "Cooldown" and "Ready"
// states show the button dim or glowing this way.
#include "engine/anim/state_behaviour.h"

namespace lc {

class PlayStateClip final : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace lc
