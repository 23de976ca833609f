#pragma once
namespace lc {
// Registers GameMode and GameplayStats (idempotent).
void RegisterCoreGameComponents();
}  // namespace lc
