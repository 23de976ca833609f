// A running match on the real level allocates nothing on the frame's thread: enemies die (their
// bodies turn into triggers), come back from the pool, and crouch and stand in cover while the
// bot plays through the touch input.
#include <gtest/gtest.h>

#include <string>

#include "app/engine_host.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/store/preferences.h"
#include "engine/store/save_services.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/core/game_difficulty.h"
#include "game/core/game_mode.h"
#include "game/core/game_modes.h"
#include "game/motor/character_motor.h"
#include "game/spawning/enemy_spawn.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/test_folder.h"

namespace lc {
namespace {

class MatchAllocations : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::AllocationCount() < 0) GTEST_SKIP() << "allocations are not counted in this build";
    HostOptions options;
    options.contentDir = std::filesystem::path(LC_SOURCE_DIR) / "content";
    options.dataDir = folder_.path();
    options.seed = 3;
    std::string error;
    ASSERT_TRUE(engine_.Start(options, error)) << error;
    store::Preferences* prefs = store::CurrentPrefs();
    prefs->SetInt("GameMode", static_cast<int>(GameModes::ALL_NIGHT));
    prefs->SetInt("GameDifficulty", static_cast<int>(GameDifficulty::HARD));
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("Nightclub 1", error)) << error;
  }

  // What the frames did to the enemies, counted without allocating.
  struct Seen {
    int heightChanges = 0;  // frames in which the number of crouched enemies changed
  };
  void Play(AutoplayBot& bot, EnemySpawn& spawner, double seconds, Seen& seen) {
    int lastCrouched = -1;
    for (long i = 0; i < static_cast<long>(seconds * 60) && !bot.matchOver(); ++i) {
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
