#pragma once

namespace lc {

// Registers the player-controls components (explicit and idempotent, like every layer's).
void RegisterControlsComponents();

}  // namespace lc
