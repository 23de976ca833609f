#pragma once

namespace lc {

// Registers CharacterMotor, CharacterHealth, Cover, Gun, CoverVaultFallback and FixAngleSlippage
// with their designer fields, and the character animator's state behaviours RollingFinished and
// LandBehavior. Idempotent; call before the character animator loads. The physics and animation
// components are registered by their own layers.
void RegisterMotorComponents();

}  // namespace lc
