#pragma once
// Registers the HUD feedback components (idempotent).
namespace lc {
void RegisterHudComponents();
}
