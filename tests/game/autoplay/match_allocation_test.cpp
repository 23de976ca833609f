// A running match on the real level allocates nothing on the frame's thread: enemies die (their
// bodies turn into triggers), come back from the pool, and crouch and stand in cover while the
// bot plays through the touch input.
#include <gtest/gtest.h>

#include <string>

#include "app/engine_host.h"
#include "engine/core/world.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_motor.h"
#include "game/spawning/enemy_spawn.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/hard_survival.h"
#include "tests/support/test_folder.h"

namespace lc {
namespace {

class MatchAllocations : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::AllocationCount() < 0) GTEST_SKIP() << "allocations are not counted in this build";
    ASSERT_TRUE(test::StartHardSurvival(engine_, folder_.path(), 3));
  }

  // What the frames did to the enemies, counted without allocating.
  struct Seen {
    int heightChanges = 0;  // frames in which the number of crouched enemies changed
  };
  // `topUp`: the spawner is asked to fill the field before every frame, not on its own clock
  // (a crowd keeps the player in slow motion, where that clock all but stops).
  void Play(AutoplayBot& bot, EnemySpawn& spawner, double seconds, Seen& seen, bool topUp = false) {
    int lastCrouched = -1;
    for (long i = 0; i < static_cast<long>(seconds * 60) && !bot.matchOver(); ++i) {
      if (topUp) {
        spawner.generationCooldown = 1e9f;
        spawner.Generate();
      }
      engine_.Step(1.0f / 60);
      bot.Tick();
      int crouched = 0;
      for (const Ref<GameObject>& entry : spawner.enemies)
        if (const GameObject* enemy = entry.Get())
          if (const auto* motor = enemy->GetComponent<CharacterMotor>();
              motor && motor->IsAlive && motor->CurrentHeight() < 1.9f)
            ++crouched;
      if (lastCrouched >= 0 && crouched != lastCrouched) ++seen.heightChanges;
      lastCrouched = crouched;
    }
  }

  test::TestFolder folder_{"lc-match-allocations"};
  EngineHost engine_;
};

// Ten times the level's field: the lists sized at the level's load hold a crowd the pools allow.
TEST_F(MatchAllocations, AFieldOfTwoHundredAllocatesNothingOnceItIsUp) {
  GameObject* manager = engine_.world().Find("GameManager");
  ASSERT_NE(manager, nullptr);
  auto* stats = manager->GetComponent<GameplayStats>();
  ASSERT_NE(stats, nullptr);
  // The pools are made on the first frame, a rank's as large as the cap: the whole field comes
  // at once from one rank, so room is left for the bodies that wait to be collected.
  stats->absoluteMaxEnemies = 260;
  stats->aiIncreasePerMinute = 200 * 60;  // the whole field within a second or two
  AutoplayOptions options;
  options.keepPlayerAlive = true;
  AutoplayBot bot(options);
  auto* spawner = engine_.world().FindObjectOfType<EnemySpawn>();
  ASSERT_NE(spawner, nullptr);
  engine_.Step(1.0f / 60);
  stats->absoluteMaxEnemies = 200;
  Seen warm, measured;
  Play(bot, *spawner, 30, warm, true);
  ASSERT_GE(bot.livingEnemies(), 190) << "the field filled";
  const float killsBefore = spawner->numberOfKills;
  const int spawnsBefore = spawner->numberOfSpawns;
  const long before = test::AllocationCount();
  Play(bot, *spawner, 15, measured, true);
  const long allocations = test::AllocationCount() - before;
  ASSERT_FALSE(bot.matchOver());
  EXPECT_EQ(allocations, 0);
  EXPECT_GE(spawner->numberOfKills - killsBefore, 3) << "enemies died";
  EXPECT_GE(spawner->numberOfSpawns - spawnsBefore, 3) << "pooled enemies came back";
}

TEST_F(MatchAllocations, DeathsRespawnsAndCrouchingInCoverAllocateNothingOnceTheFieldIsUp) {
  AutoplayOptions options;
  options.keepPlayerAlive = true;
  AutoplayBot bot(options);
  auto* spawner = engine_.world().FindObjectOfType<EnemySpawn>();
  ASSERT_NE(spawner, nullptr);
  Seen warm, measured;
  // Every pooled enemy has come out once, the lists have met a full field, and the effect pools
  // that a fire fight outruns have said so (a log line, once each).
  Play(bot, *spawner, 240, warm);
  const float killsBefore = spawner->numberOfKills;
  const int spawnsBefore = spawner->numberOfSpawns;
  const long before = test::AllocationCount();
  Play(bot, *spawner, 60, measured);
  const long allocations = test::AllocationCount() - before;
  ASSERT_FALSE(bot.matchOver());
  EXPECT_EQ(allocations, 0);
  EXPECT_GE(spawner->numberOfKills - killsBefore, 5) << "enemies died";
  EXPECT_GE(spawner->numberOfSpawns - spawnsBefore, 5) << "pooled enemies came back";
  EXPECT_GE(measured.heightChanges, 5) << "enemies crouched and stood";
}

}  // namespace
}  // namespace lc
