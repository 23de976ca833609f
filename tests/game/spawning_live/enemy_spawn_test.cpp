// The spawner's caps, kill-all limits, spawn points and pools, on a small level built in code.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/core/enemy_attributes.h"
#include "tests/game/spawning/allocation_counter.h"
#include "tests/game/spawning_live/spawn_test_level.h"

namespace lc::test {
namespace {

class EnemySpawnTest : public SpawnTest {
 protected:
  const Vec3 kOutOfView{-25, 0, 0};

  // As the enemy's health does when it runs out; the motor reports the kill to the spawner.
  static void Kill(GameObject& enemy) { enemy.SendMessage(kOnDead); }
  void KillAll() {
    for (GameObject* e : LivingEnemies()) Kill(*e);
  }
  // Hands every dead body back, as the motor does once the body has decayed.
  void CollectDead(EnemySpawn& spawner) {
    std::vector<GameObject*> all;
    world().FindGameObjectsWithTag("Enemy", all);
    for (GameObject* e : all)
      if (!e->GetComponent<CharacterMotor>()->IsAlive) spawner.Collect(*e);
  }
  void ExpectNoSpawnsWithOnlyPoint(const Vec3& point) {
    SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
    stats_->absoluteMaxEnemies = 3;
    SpawnPoint(point);
    EnemySpawn& spawner = MakeSpawner();
    Seconds(8);
    EXPECT_EQ(spawner.numberOfSpawns, 0);
    EXPECT_TRUE(LivingEnemies().empty());
    EXPECT_EQ(FreeCopies(spawner), 3 * kEnemyRankCount);
  }
  static int FreeCopies(const EnemySpawn& spawner) {
    int free = 0;
    for (int r = 0; r < kEnemyRankCount; ++r)
      if (PoolManager* p = spawner.pool(static_cast<EnemyRanks>(r)))
        free += static_cast<int>(p->pool.size());
    return free;
  }
};

TEST_F(EnemySpawnTest, SurvivalCapGrowsWithMatchTimeUpToTheAbsoluteMaximum) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  stats_->aiIncreasePerMinute = 2;
  stats_->absoluteMaxEnemies = 6;
  EnemySpawn& spawner = MakeSpawner(false);
  Step();
  ASSERT_FLOAT_EQ(stats_->maxEnemiesSpawned, 3);

  struct Case {
    float elapsed;
    int cap;
  };
  for (const Case& c : {Case{0, 3}, Case{29.9f, 3}, Case{30.1f, 4}, Case{59.9f, 4}, Case{60.1f, 5},
                        Case{90.1f, 6}, Case{600, 6}}) {
    spawner._matchStart = static_cast<float>(Time::time()) - c.elapsed;
    EXPECT_EQ(spawner.MaxEnemies(), c.cap) << "after " << c.elapsed << " s";
  }
}

TEST_F(EnemySpawnTest, LivingEnemiesFollowTheCap) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  stats_->aiIncreasePerMinute = 2;
  stats_->absoluteMaxEnemies = 5;
  SpawnPoint(kOutOfView);
  EnemySpawn& spawner = MakeSpawner();
  Seconds(29);
  EXPECT_EQ(static_cast<int>(LivingEnemies().size()), 3);
  Seconds(5);  // the cap is 4 from 30 s; a generation comes at most 3.6 s later
  EXPECT_EQ(static_cast<int>(LivingEnemies().size()), 4);
  EXPECT_EQ(spawner.numberOfSpawns, 4);
}

TEST_F(EnemySpawnTest, DeadBodiesDoNotCountTowardTheCap) {
  SelectMode(GameModes::CLEAN_HOUSE, GameDifficulty::EASY);  // cap 5
  stats_->absoluteMaxEnemies = 6;
  SpawnPoint(kOutOfView);
  EnemySpawn& spawner = MakeSpawner();
  Seconds(5);
  std::vector<GameObject*> alive = LivingEnemies();
  ASSERT_EQ(alive.size(), 5u);
  Kill(*alive[0]);
  Kill(*alive[1]);
  Step();  // bodies stay active and tagged until they decay

  const int before = spawner.numberOfSpawns;
  spawner.Generate();
  EXPECT_EQ(spawner.numberOfSpawns - before, 2);
  EXPECT_EQ(LivingEnemies().size(), 5u);
  Step();
  EXPECT_EQ(spawner.enemies.size(), 7u);
}

TEST_F(EnemySpawnTest, KillAllSpawnsNoMoreThanItsTotalAndDeclaresTheWinOnce) {
  SelectMode(GameModes::CLEAN_HOUSE, GameDifficulty::NORMAL);  // cap 6, 75 enemies
  stats_->absoluteMaxEnemies = 7;
  stats_->enemyTimeToDecay = 1000;  // the test collects the bodies itself
  SpawnPoint(kOutOfView);
  WinCounter& controls = world().CreateObject("Controls").AddComponent<WinCounter>();
  EnemySpawn& spawner = MakeSpawner();

  int mostAlive = 0;
  for (int frame = 0; frame < 60 * 120 && spawner.numberOfKills < 75; ++frame) {
    mostAlive = std::max(mostAlive, static_cast<int>(LivingEnemies().size()));
    ASSERT_LE(spawner.numberOfSpawns, 75);
    KillAll();
    Step();
    CollectDead(spawner);
  }
  ASSERT_FLOAT_EQ(spawner.numberOfKills, 75);
  EXPECT_EQ(mostAlive, 6);
  Seconds(10);
  EXPECT_EQ(spawner.numberOfSpawns, 75);
  EXPECT_TRUE(LivingEnemies().empty());
  EXPECT_FALSE(spawner.gameRunning);
  EXPECT_EQ(controls.wins, 1);
}

TEST_F(EnemySpawnTest, EnemiesAppearResetOnTheMeshNextToASpawnPointOutOfView) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  stats_->absoluteMaxEnemies = 4;
  stats_->enemyHealth = 2;
  stats_->enemyMaxHealth = 3;
  stats_->enemyRegeneration = 0.5f;
  GameObject& inView = SpawnPoint(Vec3(0, 0, 10));
  GameObject& behindCamera = SpawnPoint(Vec3(0, 1.7f, -20));  // projects into the frame
  GameObject& outOfView = SpawnPoint(kOutOfView);
  EnemySpawn& spawner = MakeSpawner();
  Seconds(4);  // the first generation comes 3.2 to 3.6 s into the match

  EXPECT_FALSE(inView.activeSelf());
  EXPECT_FALSE(behindCamera.activeSelf());
  EXPECT_TRUE(outOfView.activeSelf());
  ASSERT_EQ(spawner.usefulSourceObjects.size(), 1u);
  const std::vector<GameObject*> alive = LivingEnemies();
  ASSERT_EQ(alive.size(), 3u);
  for (GameObject* e : alive) {
    SCOPED_TRACE(e->name());
    EXPECT_LE(glm::distance(e->transform().position(), kOutOfView), 2.0f);
    EXPECT_EQ(e->transform().parent(), nullptr);
    const auto& health = *e->GetComponent<CharacterHealth>();
    EXPECT_NEAR(health.Health, 2, 0.5f * 0.8f);  // regenerating since the spawn
    EXPECT_FLOAT_EQ(health.MaxHealth, 3);
    EXPECT_FLOAT_EQ(health.Regeneration, 0.5f);
    const auto& agent = *e->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(agent.enabled());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_GE(agent.avoidancePriority(), 0);
    EXPECT_LT(agent.avoidancePriority(), 100);
    const int weapon = e->GetComponent<CharacterMotor>()->CurrentWeapon;
    EXPECT_TRUE(weapon == 1 || weapon == 2) << weapon;
  }
}

// Nowhere to spawn: the spawn is skipped and no enemy is lost from its pool.
TEST_F(EnemySpawnTest, OnlySpawnPointInViewSpawnsNothing) {
  ExpectNoSpawnsWithOnlyPoint(Vec3(0, 0, 10));
}
// A camera that keeps every spawn point in view must not stall the match: after a while the
// farthest point is used anyway, and the log says so once.
TEST_F(EnemySpawnTest, EverySpawnPointInViewForLongSpawnsAtTheFarthestAndSaysSoOnce) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  stats_->absoluteMaxEnemies = 3;
  SpawnPoint(Vec3(0, 0, 10));
  EnemySpawn& spawner = MakeSpawner();
  const std::uint64_t since = log::NextIndex();
  Seconds(8);
  EXPECT_EQ(spawner.numberOfSpawns, 0);
  Seconds(16);
  EXPECT_GT(spawner.numberOfSpawns, 0);
  int said = 0;
  for (const log::Line& line : log::Since(since))
    said += line.text.find("every spawn point has been in view") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1);
}

TEST_F(EnemySpawnTest, SpawnPointOffTheMeshSpawnsNothingAndKeepsThePools) {
  ExpectNoSpawnsWithOnlyPoint(Vec3(-200, 0, 0));
}

TEST_F(EnemySpawnTest, DeadEnemyReturnsToThePoolOfItsRankAfterDecay) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  stats_->absoluteMaxEnemies = 3;
  stats_->enemyTimeToDecay = 0.5f;
  SpawnPoint(kOutOfView);
  EnemySpawn& spawner = MakeSpawner();
  Seconds(4);
  GameObject* victim = LivingEnemies().at(0);
  const EnemyRanks rank = victim->GetComponent<EnemyAttributes>()->Rank();
  Kill(*victim);
  spawner.hasEnemies = false;  // no replacement takes the copy out again
  Seconds(1);

  EXPECT_FLOAT_EQ(spawner.numberOfKills, 1);
  EXPECT_FALSE(victim->activeSelf());
  EXPECT_EQ(&victim->transform().parent()->gameObject(), world().Find("EnemyContainer"));
  const auto& free = spawner.pool(rank)->pool;
  EXPECT_NE(std::find(free.begin(), free.end(), Ref<GameObject>(victim)), free.end());
}

TEST_F(EnemySpawnTest, HeroLevelGrowsWithKillsAndStopsAtOneHundred) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);  // hero level 10, grows with kills
  stats_->heroKillsToLevelUp = 5;
  EnemySpawn& spawner = MakeSpawner(false);
  Step();
  spawner.numberOfKills = 12;
  spawner.Generate();
  EXPECT_EQ(spawner.effectiveHeroLevel, 12);
  const SpawnRow& row = spawner.GetComponent<SpawnTables>()->GetSpawnTable(12);
  EXPECT_FLOAT_EQ(spawner.specialistThreshold, row[0] + row[1]);
  EXPECT_FLOAT_EQ(spawner.veteranThreshold, row[0] + row[1] + row[2] + row[3] + row[4]);

  spawner.numberOfKills = 1000;
  spawner.Generate();
  EXPECT_EQ(spawner.effectiveHeroLevel, 100);
}

TEST_F(EnemySpawnTest, RandomLevelTypeIsDrawnOnceAtTheFirstFrame) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  EnemySpawn& spawner = MakeSpawner(false);
  spawner.levelEnemyType = EnemyTypes::Random;
  spawner.ThugEnemies = spawner.BodyguardEnemies = spawner.OfficerEnemies = spawner.SoldierEnemies =
      spawner.HenchmanEnemies;
  Step();
  const EnemyTypes drawn = spawner.levelEnemyType;
  EXPECT_NE(drawn, EnemyTypes::Random);
  EXPECT_EQ(spawner.ChosenType.size(), 5u);
  Seconds(2);
  EXPECT_EQ(spawner.LevelEnemyType(), drawn);
}

TEST_F(EnemySpawnTest, DelayHoldsSpawningBackThenOpensIt) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  SpawnPoint(kOutOfView);
  EnemySpawn& spawner = MakeSpawner(false);
  world().Find("GameManager")->AddComponent<PrototypeEnemyDelay>().spawnDelay = 6;
  Seconds(5.9f);
  EXPECT_FALSE(spawner.hasEnemies);
  EXPECT_EQ(spawner.numberOfSpawns, 0);
  Seconds(0.2f);  // the cooldown ran out long ago: the first open frame generates
  EXPECT_TRUE(spawner.hasEnemies);
  EXPECT_EQ(spawner.numberOfSpawns, 3);
}

}  // namespace
}  // namespace lc::test

namespace lc::test {
namespace {

// The spawner's own work allocates nothing once the match runs. (Activating a pooled enemy
// allocates inside the engine layers its components join, so a spawn is not measured.)
TEST_F(EnemySpawnTest, SpawnerFramesOfARunningMatchDoNotAllocate) {
  if (!allocations::Counting()) GTEST_SKIP() << "allocations are not counted in this build";
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  stats_->absoluteMaxEnemies = 4;
  stats_->enemyTimeToDecay = 0.1f;
  SpawnPoint(kOutOfView);
  SpawnPoint(Vec3(0, 0, 10));
  EnemySpawn& spawner = MakeSpawner();
  Seconds(4);
  ASSERT_EQ(LivingEnemies().size(), 3u);
  GameObject& victim = *LivingEnemies().front();
  spawner.hasEnemies = false;  // generations come from the test only
  Kill(victim);
  Seconds(0.5f);  // decayed and collected
  ASSERT_FALSE(victim.activeSelf());

  allocations::Start();
  spawner.Update();  // lists refreshed, spawn points tested against the view
  const int update = allocations::Stop();
  spawner.Generate();  // one enemy drafted and placed in place of the dead one
  allocations::Start();
  spawner.Generate();  // in the same frame, at the cap: the new enemy already counts
  const int idle = allocations::Stop();
  EXPECT_EQ(update, 0);
  EXPECT_EQ(idle, 0);
  EXPECT_EQ(LivingEnemies().size(), 3u);
}

}  // namespace
}  // namespace lc::test
