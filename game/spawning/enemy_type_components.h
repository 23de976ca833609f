#pragma once

namespace lc {

// Registers EnemyAttributes, EnemyBaseType and the five henchman type components (idempotent).
void RegisterEnemyTypeComponents();

}  // namespace lc
