#pragma once
// Registers the navigation layer's component types (explicit and idempotent; call at start-up).

namespace lc {

void RegisterNavComponents();

}  // namespace lc
