#pragma once

namespace lc {

// Registers the enemy AI's components (AIController, GameplayZone). Idempotent.
void RegisterAIComponents();

}  // namespace lc
