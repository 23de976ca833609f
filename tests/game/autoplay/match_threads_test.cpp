// The same survival match on the real level with 1, 2 and 8 worker threads: the per-character
// physics questions and the crowd's per-agent stages run on the workers, yet the match must be the
// same step for step, so the state hash streams are equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/autoplay/autoplay_bot.h"
#include "tests/support/hard_survival.h"
#include "tests/support/test_folder.h"

namespace lc {
namespace {

constexpr long kFrames = 900;
constexpr long kEvery = 15;

struct MatchRun {
  std::vector<std::uint64_t> hashes;
  long framesWithEnemies = 0;
  int mostAskers = 0;  // clients of the physics query pass
  int threads = 0;
};

void Play(int threads, MatchRun& run) {
  test::TestFolder folder("lc-match-threads");
  EngineHost engine;
  ASSERT_TRUE(test::StartHardSurvival(engine, folder.path(), 5, threads));
  run.threads = engine.world().workers().threads();
  AutoplayOptions bot;
  bot.seed = 4;
  bot.keepPlayerAlive = true;  // so the match runs its whole length on HARD
  AutoplayBot player(bot);
  for (long i = 0; i < kFrames && !player.matchOver(); ++i) {
    engine.Step(1.0f / 60);
    player.Tick();
    if (player.livingEnemies() > 0) ++run.framesWithEnemies;
    run.mostAskers = std::max(run.mostAskers, PhysicsWorld::Current().queryPass().clientCount());
    if (i % kEvery == 0) run.hashes.push_back(StateHash(engine.world()));
  }
}

TEST(MatchThreads, OneTwoAndEightThreadsPlayTheSameMatch) {
  MatchRun one, two, eight;
  Play(1, one);
  Play(2, two);
  Play(8, eight);
  EXPECT_EQ(one.threads, 1);
  EXPECT_EQ(two.threads, 2);
  EXPECT_EQ(eight.threads, 8);
  ASSERT_EQ(one.hashes.size(), static_cast<std::size_t>(kFrames / kEvery));
  EXPECT_GT(one.framesWithEnemies, 300) << "too few frames had enemies to look at";
  EXPECT_GT(one.mostAskers, 5) << "the characters' questions did not go through the pass";
  for (std::size_t i = 0; i < one.hashes.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(static_cast<long>(i) * kEvery));
    ASSERT_EQ(two.hashes[i], one.hashes[i]);
    ASSERT_EQ(eight.hashes[i], one.hashes[i]);
  }
  EXPECT_EQ(two.hashes.size(), one.hashes.size());
  EXPECT_EQ(eight.hashes.size(), one.hashes.size());
}

}  // namespace
}  // namespace lc
