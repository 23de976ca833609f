#pragma once
// The level's enemy spawner, on the object named "GameManager". Every generation it tops the
// living enemies up to the current cap: each new enemy is drafted from the pool of a rank drawn
// by the spawn table of the hero's level, reset, armed, placed on the navigation mesh next to a
// random spawn point ("EnemySource") outside the camera's view and given an off-screen locator.
// Dead enemies come back to their rank's pool through Collect. In a kill-all match it declares
// the win once enough enemies are dead.
//
// Two cases the spawn needs a sound answer for: with every spawn point in view there is nowhere
// to spawn, so that spawn is skipped (the next generation, a second or so later, tries again);
// a spawn point with no navigation-mesh point within 2 m is a level error: the drafted enemy
// goes straight back to its pool, the spawn is skipped and the point is named in the log once.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/reset_on_death.h"
#include "game/motor/motor_hooks.h"
#include "game/spawning/enemy_description.h"
#include "game/spawning/enemy_ranks.h"
#include "game/spawning/enemy_types.h"
#include "game/spawning/spawn_hooks.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameplayStats;
class LocatorManager;
class PoolManager;

class EnemySpawn : public Behaviour, public MotorSpawner, public MatchEndSpawner {
 public:
  EnemySpawn();
  ~EnemySpawn() override;

  float _matchStart = 0;       // game time of the first frame
  int effectiveHeroLevel = 0;  // picks the spawn-table row
  float numberOfKills = 0;
  int numberOfSpawns = 0;
  bool hasEnemies = false;  // spawning allowed (opened by PrototypeEnemyDelay)
  bool gameRunning = true;  // cleared once the kill-all win is declared
  Ref<LocatorManager> locMgn;
  // Active objects tagged "Enemy" (living and not yet collected bodies), refreshed every frame.
  std::vector<Ref<GameObject>> enemies;
  std::vector<Ref<GameObject>> sourceObjects;        // every spawn point, from the first frame
  std::vector<Ref<GameObject>> usefulSourceObjects;  // those out of view at the last generation
  Ref<GameplayStats> gameManager;
  EnemyTypes levelEnemyType = EnemyTypes::Random;  // Random: drawn at the first frame
  std::vector<EnemyDescription> ChosenType;
  std::vector<EnemyDescription> ThugEnemies;
  std::vector<EnemyDescription> HenchmanEnemies;
  std::vector<EnemyDescription> BodyguardEnemies;
  std::vector<EnemyDescription> OfficerEnemies;
  std::vector<EnemyDescription> SoldierEnemies;
  float privateThreshold = 0;
  float specialistThreshold = 0;
  float corporalThreshold = 0;
  float sergeantThreshold = 0;
  float veteranThreshold = 0;
  float generationCooldown = 0;
  float generationCooldownMin = 3.2f;
  float generationCooldownMax = 3.6f;
  Ref<GameObject> tapInformationObject;  // designer reference, unused by the spawner

  // One rank's pool; null until the first frame built it or when the list lacks the rank.
  PoolManager* pool(EnemyRanks rank) const;

  void Generate();
  void Collect(GameObject& enemyObj) override;
  void CountKill() override { numberOfKills += 1; }
  GameObject* DraftEnemy(int randomNumber);
  int MaxEnemies() const;
  void CalculateHeroLevel();
  void alterSpawnTable();
  void WinGame();

  float KillCount() const override { return numberOfKills; }
  EnemyTypes LevelEnemyType() const override { return levelEnemyType; }

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<EnemySpawn>& t);

 private:
  Routine SpawnEnemy();
  void SpawnOne();
  void ChooseList();
  void BuildPools();
  void UpdateSourceVisibility();
  bool CleanHouseSpawnsDone() const;
  void UseFarthestSourceWhenStalled();

  std::array<std::unique_ptr<PoolManager>, kEnemyRankCount> pools_;
  std::vector<GameObject*> scratch_;  // tag lookups, reused every frame
  std::vector<char> warnedOffMesh_;   // per spawn point: "no mesh near" already logged
  float allInViewSince_ = -1;  // game time every spawn point went out of use; -1: some are not
  bool stallLogged_ = false;
};

}  // namespace lc
