#pragma once
// The movement pad on the HUD: the pad's logic, then its direction published to the player's
// controller, which walks the character at the hero's full top speed in that direction.
#include "engine/core/ref.h"
#include "game/controls/movement_base.h"
#include "game/spawning/spawn_hooks.h"

namespace lc {

class MobileController;

class TouchMovement : public MovementBase, public KillAllWinListener {
 public:
  static void Reflect(TypeBuilder<TouchMovement>& t);

  // Designer setting. The HUD is a prefab that cannot point into the level, so an empty one is
  // taken from the object tagged "Player" on the first frame; with neither nothing is published.
  Ref<MobileController> Controller;

  void Start() override;
  void Update() override;
  // A won match ends any walking the pad would still carry on.
  void OnKillAllWin() override { ResetAnalog(); }
};

}  // namespace lc
