// The autoplay bot on the real level, headless: it plays through touches as a person would, stops
// at the match end, and its benchmark switches do what the benchmark needs.
#include "game/autoplay/autoplay_bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/engine_host.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/store/save_services.h"
#include "game/cqc/cqc_control.h"
#include "game/cqc/cqc_time.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "game/spawning/enemy_spawn.h"
#include "tests/support/test_folder.h"

namespace lc {
namespace {

// Each test starts the whole engine on the real level with its own data folder and a fixed seed,
// then drives it with Play, which also gathers what the player did.
class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostOptions options;
    options.contentDir = std::filesystem::path(LC_SOURCE_DIR) / "content";
    options.dataDir = folder_.path();
    options.seed = 7;
    std::string error;
    ASSERT_TRUE(engine_.Start(options, error)) << error;
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("Nightclub 1", error)) << error;
  }
  // Frames until `seconds` of game time have passed or the match is over.
  void Play(AutoplayBot& bot, double seconds) {
    // Runs at 60 frames a second, so 0.1 s is 6 frames. The match end is tested before each frame,
    // so once it is over this returns without stepping at all.
    for (long i = 0; i < static_cast<long>(seconds * 60) && !bot.matchOver(); ++i) {
      engine_.Step(1.0f / 60);
      bot.Tick();
      if (CharacterMotor* p = player()) {
        // Adds up horizontal distance frame by frame, so walking back and forth counts in full and
        // height is ignored.
        walked_ += std::hypot(p->transform().position().x - last_.x,
                              p->transform().position().z - last_.z);
        last_ = p->transform().position();
        // Stays true once set, since the player may have left cover by the time the test looks.
        sheltered_ = sheltered_ || p->IsInCover();
      }
    }
  }
  CharacterMotor* player() {
    GameObject* p = engine_.world().FindWithTag("Player");
    return p ? p->GetComponent<CharacterMotor>() : nullptr;
  }
  // Counts stored analytics rows from the start of the session, read through the current save
  // services.
  int Events(std::string_view name) {
    int n = 0;
    for (const auto& row : store::SaveServices::Current()->events().AnalyticsSince(0))
      n += row.name == name;
    return n;
  }

  // Declared before the engine so that it is destroyed after it; the engine's data lives in this
  // folder.
  test::TestFolder folder_{"lc-autoplay"};
  EngineHost engine_;
  // Distance is measured from here on the first frame, so it has to match where the player starts
  // or walked_ gains a false stretch.
  Vec3 last_{0, 0, -3};
  double walked_ = 0;
  bool sheltered_ = false;
};

// Half a minute of play is judged by its results: touches, decided hits, kills, distance and
// cover. The bounds are loose, so tuning changes do not break it.
TEST_F(AutoplayTest, ItShootsTheEnemiesItSeesAndWalksFromCoverToCover) {
  AutoplayBot bot;
  Play(bot, 30);
  const auto* spawner = engine_.world().FindObjectOfType<EnemySpawn>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_GT(bot.touchesOnEnemies(), 0);
  // The taps went through the aiming as touches: it decided hits on enemies.
  EXPECT_GT(Events("semiAutoShotHit") + Events("autoShotHit"), 0);
  EXPECT_GT(spawner->numberOfKills, 0);
  EXPECT_GT(bot.peakLivingEnemies(), 0);
  EXPECT_GT(walked_, 5.0) << "the pad walked the player";
  EXPECT_TRUE(sheltered_) << "it reached a cover";
}

TEST_F(AutoplayTest, AtTheMatchEndItLiftsEveryFingerAndTouchesNothingMore) {
  AutoplayBot bot;
  Play(bot, 6);
  // Confirms the match was still running, so that the end seen below comes from the damage dealt
  // here.
  ASSERT_FALSE(bot.matchOver());
  CharacterMotor* hero = player();
  ASSERT_NE(hero, nullptr);
  hero->GetComponent<CharacterHealth>()->Deal(1e6f, nullptr);
  Play(bot, 0.1);
  EXPECT_TRUE(bot.matchOver());
  // Stepped by hand because Play would return at once now. A full second gives the bot time to put
  // a finger down again if it were going to.
  for (int i = 0; i < 60; ++i) {
    engine_.Step(1.0f / 60);
    bot.Tick();
  }
  EXPECT_EQ(Input::Current().touchCount(), 0);
}

TEST_F(AutoplayTest, TheBenchmarkSwitchesKeepThePlayerAliveAndHoldTheFire) {
  AutoplayOptions options;
  options.keepPlayerAlive = true;
  options.holdFire = true;
  AutoplayBot bot(options);
  Play(bot, 20);
  CharacterMotor* hero = player();
  ASSERT_NE(hero, nullptr);
  // The same blow ends the match in the test above; here the player must survive it.
  hero->GetComponent<CharacterHealth>()->Deal(1e6f, nullptr);
  Play(bot, 1);
  EXPECT_TRUE(hero->IsAlive);
  EXPECT_FALSE(bot.matchOver());
  // No touch and no kill together show that the fire was held, not merely that the shots missed.
  EXPECT_EQ(bot.touchesOnEnemies(), 0);
  EXPECT_EQ(engine_.world().FindObjectOfType<EnemySpawn>()->numberOfKills, 0);
  EXPECT_GT(bot.livingEnemies(), 2) << "the field fills while the bot holds its fire";
}

TEST_F(AutoplayTest, AnEnemyThatReachesTheBotIsTakenDownByTracingThePuzzle) {
  AutoplayBot bot;
  EnemySpawn* spawner = engine_.world().FindObjectOfType<EnemySpawn>();
  GameObject* enemy = nullptr;
  for (int i = 0; i < 600 && !enemy; ++i) {
    Play(bot, 1.0 / 60);
    for (const Ref<GameObject>& e : spawner->enemies)
      if (e && e->activeInHierarchy() && e->GetComponent<CharacterMotor>()->IsAlive)
        enemy = e.Get();
  }
  ASSERT_TRUE(enemy) << "no enemy came";
  const int killsBefore = spawner->numberOfKills;
  const Vec3 at = player()->transform().position();
  const Vec3 away = enemy->transform().position() - at;
  enemy->GetComponent<NavMeshAgent>()->Warp(at + glm::normalize(Vec3(away.x, 0, away.z)) * 0.45f);

  CQCControl* cqc = engine_.world().Find("CQC")->GetComponent<CQCControl>();
  bool began = false, solved = false;
  for (int i = 0; i < 6 * 60 && !(began && !cqc->running()); ++i) {
    Play(bot, 1.0 / 60);
    began = began || cqc->running();
    solved = solved || cqc->cqcTime->challengeCompleted;
  }
  ASSERT_TRUE(began) << "the enemy did not start an encounter";
  EXPECT_FALSE(cqc->running()) << "the encounter did not end";
  EXPECT_TRUE(solved) << "the bot did not solve the puzzle in time";
  EXPECT_EQ(spawner->numberOfKills, killsBefore + 1);
  EXPECT_FALSE(enemy->GetComponent<CharacterMotor>()->IsAlive);
}

}  // namespace
}  // namespace lc
