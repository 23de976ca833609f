#pragma once
// The aiming component on the HUD's aiming area: after the frame's evaluation it publishes the
// aim point to the player's controller. A shot point of exactly (0, 0, 0) counts as no aim.
#include "game/controls/aiming_base.h"
#include "game/spawning/spawn_hooks.h"

namespace lc {

class TouchAiming : public AimingBase, public KillAllWinListener {
 public:
  void Update() override;
  // No shot is taken once the match is won.
  void OnKillAllWin() override { SetEnabled(false); }
};

}  // namespace lc
