#pragma once
namespace lc {
// Registers EnemySpawn, PrototypeEnemyDelay, LocatorManager, Locators and CoverList
// (idempotent).
void RegisterSpawnerComponents();
}  // namespace lc
