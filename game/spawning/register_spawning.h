#pragma once
namespace lc {
// Registers SpawnTables (idempotent).
void RegisterSpawningComponents();
}  // namespace lc
