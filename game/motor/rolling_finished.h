#pragma once
// Hangs on the character animator's roll state: the roll's end is where the dodge's slow motion
// begins, so its cooldown counts from there and the bullet-time mix and sound start with it.
#include "engine/anim/state_behaviour.h"

namespace lc {

class RollingFinished final : public StateBehaviour {
 public:
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace lc
