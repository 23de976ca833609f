#pragma once
// What the spawner asks of components that other subsystems provide. Each implements its
// interface next to its Behaviour base; the spawner finds it by type (on the spawned enemy, or
// in the scene for the win listeners) and skips the step while it is absent. Kept apart from the
// spawner so that those subsystems need not see the spawner itself.
namespace lc {

// The enemy's ground marker and targeting ring, shown when it is spawned.
class SpawnedEnemyArmorHud {
 public:
  virtual ~SpawnedEnemyArmorHud() = default;
  virtual void turnOnHUD() = 0;
};
class SpawnedEnemyPopups {
 public:
  virtual ~SpawnedEnemyPopups() = default;
  virtual void ResetState() = 0;
};
// A player control that stops when the kill-all win is declared (the movement pad drops its
// preserved movement; the aiming and the mobile controller switch themselves off).
class KillAllWinListener {
 public:
  virtual ~KillAllWinListener() = default;
  virtual void OnKillAllWin() = 0;
};

}  // namespace lc
