#pragma once
// Registers every component type of the game's subsystems (idempotent).
namespace lc {
void RegisterGameComponents();
}
