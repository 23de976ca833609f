#pragma once

namespace lc {

// Registers CharacterMotor, CharacterHealth, Cover and Gun with their designer fields.
// Idempotent; the physics and animation components are registered by their own layers.
void RegisterMotorComponents();

}  // namespace lc
