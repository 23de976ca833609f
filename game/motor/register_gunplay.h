#pragma once

namespace lc {

// Registers the player's controller, the bullets and their pool, the touch aiming, the screen
// zones and the ammunition counter. Idempotent; needs RegisterMotorComponents (Gun) first, and
// calls it.
void RegisterGunplayComponents();

}  // namespace lc
