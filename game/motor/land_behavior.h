#pragma once
// Hangs on the character animator's landing state: the thud of feet meeting the ground.
#include "engine/anim/state_behaviour.h"

namespace lc {

class LandBehavior final : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace lc
