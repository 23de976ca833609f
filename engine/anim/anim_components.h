#pragma once
// Registers the animation layer's component types and the loader of "animator" assets
// (content/animators/<name>.json) with the content table. Explicit and idempotent; call at
// start-up, after the game's state behaviours are registered and before content loads.

namespace lc {

void RegisterAnimComponents();

}  // namespace lc
