// The targeting meter's formulas, the burst steps, the hit decision and the rest-time bounds.
#include <gtest/gtest.h>

#include "tests/game/ai/ai_test_world.h"
#include "tests/support/case_printer.h"

namespace lc::test {
namespace {

struct GrowthCase {
  const char* name;
  float defense;
  float accuracy;
  float playerSpeed;
  float pointsPerSecond;
};

class MeterGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

// One second of growth as the update computes it, with the tuning defaults (arch 30, top 8).
TEST_P(MeterGrowthTest, PointsPerSecond) {
  const GrowthCase& c = GetParam();
  // The arch is the angle still to close and the narrowing is how much closes per second, so their
  // quotient times 100 is points per second. Standing in cover, 15 / 30 gives 50.
  const float arch = AIController::fireArchGeneration(30, c.playerSpeed, 8);
  const float narrowing = AIController::narrowingSpeedCalculation(30, c.defense, c.accuracy);
  EXPECT_NEAR(narrowing / arch * 100, c.pointsPerSecond, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, MeterGrowthTest,
                         ::testing::Values(GrowthCase{"StandingOpen", 10, 50, 0, 100},
                                           GrowthCase{"StandingCover", 20, 50, 0, 50},
                                           GrowthCase{"RunningAtTopSpeedHalves", 10, 50, 8, 50},
                                           GrowthCase{"RunningOpenDefaults", 53.5f, 50, 4, 12.46f},
                                           GrowthCase{"WeakShot", 10, 33.3f, 0, 66.6f},
                                           GrowthCase{"Dodging", 10000, 66.6f, 0, 0.1332f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A standing player leaves the base arch as it is and top speed doubles it, so the same narrowing
// then fills the meter at half the pace.
TEST(AimTest, ArchClosesAsTheMeterFills) {
  EXPECT_FLOAT_EQ(AIController::fireArchGeneration(30, 0, 8), 30);
  EXPECT_FLOAT_EQ(AIController::fireArchGeneration(30, 8, 8), 60);
}

class AIRulesTest : public AITest {
 protected:
  // Call this once per test and before touching controller_, which MakePlayer fills in. A gun that
  // never gets ready fails the test inside UntilGunReady, but that ASSERT leaves only the helper,
  // so the enemy is still returned.
  AIController& ReadyEnemy(const EnemyStats& s) {
    MakePlayer();
    // Behind a wall, so the update neither fills nor fires while the rules are probed.
    Box("Wall", Vec3(0, 1, 5), Vec3(10, 2, 0.5f));
    AIController& ai = MakeEnemy(Vec3(0, 0, 10), s);
    UntilGunReady(ai);
    return ai;
  }
};

struct BurstCase {
  int burstCount;
  float fullFrom;  // BurstCount × (100 div BurstCount)
};
void PrintTo(const BurstCase& c, std::ostream* os) {
  *os << "burst of " << c.burstCount;
}

class HitDecisionTest : public AIRulesTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(HitDecisionTest, MeterCountsAsFullFromTheLastStep) {
  const BurstCase& c = GetParam();
  EnemyStats s;
  s.burstCount = c.burstCount;
  AIController& ai = ReadyEnemy(s);
  GameObject* player = world().FindWithTag("Player");

  ai.SetProgress(c.fullFrom - 0.01f);
  EXPECT_EQ(ai.CheckPlayerHit(), nullptr);
  // A miss must leave the meter where it was; only a hit drains it.
  EXPECT_NEAR(ai.GetProgress(), c.fullFrom - 0.01f, 1e-4f);

  ai.SetProgress(c.fullFrom);
  // A nonzero step count is planted so that the zero read below proves the hit resets it along
  // with the meter.
  ai.timesFired = 3;
  EXPECT_EQ(ai.CheckPlayerHit(), player);
  EXPECT_EQ(ai.GetProgress(), 0);
  EXPECT_EQ(ai.timesFired, 0);

  ai.SetProgress(100);
  EXPECT_EQ(ai.CheckPlayerHit(), player);
}

INSTANTIATE_TEST_SUITE_P(BurstCounts, HitDecisionTest,
                         ::testing::Values(BurstCase{6, 96}, BurstCase{7, 98}, BurstCase{8, 96}),
                         [](const auto& info) {
                           return "BurstCount" + std::to_string(info.param.burstCount);
                         });

// Both states turn a full meter into misses without draining it, so the first call after they end
// hits at once. Each flag is tried alone, since either one is enough to block the hit.
TEST_F(AIRulesTest, DodgeAndCloseCombatMakeEveryShotMissUntilTheyEnd) {
  AIController& ai = ReadyEnemy({});
  CharacterMotor& player = *world().FindWithTag("Player")->GetComponent<CharacterMotor>();
  ai.SetProgress(100);
  player.inDodge = true;
  EXPECT_EQ(ai.CheckPlayerHit(), nullptr);
  EXPECT_EQ(ai.CheckPlayerHit(), nullptr);
  EXPECT_GE(ai.GetProgress(), 100);
  player.inDodge = false;
  player.inCombat = true;
  EXPECT_EQ(ai.CheckPlayerHit(), nullptr);
  player.inCombat = false;
  EXPECT_EQ(ai.CheckPlayerHit(), &player.gameObject());
  EXPECT_EQ(ai.GetProgress(), 0);
}

TEST_F(AIRulesTest, MovingPlayerDrawsABurstAtEveryStepStandingPlayerNone) {
  EnemyStats s;
  s.burstCount = 7;  // steps of 14
  s.burstRange = 4;
  AIController& ai = ReadyEnemy(s);

  // Standing in the open: the steps are counted but no burst starts.
  ai.SetProgress(15);
  // At 15 with steps of 14 one step is passed. It is counted even though no burst is drawn, so
  // moving later does not bring that step back.
  ai.CalcFireTime();
  EXPECT_EQ(ai.timesFired, 1);
  EXPECT_EQ(ai.burstCountGoal, 0);

  // The flag alone makes the player count as moving; the position never changes here. At 29 the
  // second step, 28, is passed.
  controller_->HasMovement = true;
  ai.SetProgress(29);
  ai.CalcFireTime();
  EXPECT_EQ(ai.timesFired, 2);
  EXPECT_GE(ai.burstCountGoal, 1);  // semi-automatic: 1 to 3
  EXPECT_LE(ai.burstCountGoal, 3);

  // The same step again answers nothing; a drained meter lets the steps trigger again.
  ai.CalcFireTime();
  // A call that passes no new step sets the goal back to 0, so the goal has to be used before the
  // next call.
  EXPECT_EQ(ai.burstCountGoal, 0);
  // At 5 the meter is below the first step, which takes the count down to 0; exactly 14 then
  // counts as step 1 again.
  ai.SetProgress(5);
  ai.CalcFireTime();
  EXPECT_EQ(ai.timesFired, 0);
  ai.SetProgress(14);
  ai.CalcFireTime();
  EXPECT_EQ(ai.timesFired, 1);
  EXPECT_GE(ai.burstCountGoal, 1);
}

TEST_F(AIRulesTest, BurstAtTheLastStepHitsBeforeTheMeterIsFull) {
  EnemyStats s;
  s.burstCount = 7;
  AIController& ai = ReadyEnemy(s);
  controller_->HasMovement = true;
  // 98.5 lies past the seventh step, 7 × 14 = 98, but short of 100. The burst drawn there must be
  // able to hit, or its shots would be wasted waiting for the last two points.
  ai.SetProgress(98.5f);
  ai.CalcFireTime();
  ASSERT_GE(ai.burstCountGoal, 1);
  EXPECT_EQ(ai.CheckPlayerHit(), world().FindWithTag("Player"));
}

struct BurstSizeCase {
  WeaponCurrentFireMode mode;
  int burstRange;
  int min;
  int max;  // inclusive
};
void PrintTo(const BurstSizeCase& c, std::ostream* os) {
  *os << EnumName(c.mode) << " range " << c.burstRange;
}

class BurstSizeTest : public AIRulesTest, public ::testing::WithParamInterface<BurstSizeCase> {};

TEST_P(BurstSizeTest, DrawnFromTheModesRange) {
  const BurstSizeCase& c = GetParam();
  EnemyStats s;
  s.burstRange = c.burstRange;
  AIController& ai = ReadyEnemy(s);
  // The gun can be reached only once the enemy is ready. Its own mode is overwritten, so one
  // weapon serves all the rows.
  MotorOf(ai).GetGun()->currentFireMode = c.mode;
  for (int i = 0; i < 50; ++i) {
    // The size is random, so 50 draws are checked against the bounds. The -1 is restored each time
    // because Charge must leave the goal untouched, which its row states as -1 to -1.
    ai.burstCountGoal = -1;
    ai.RandomizeBurstCount();
    EXPECT_GE(ai.burstCountGoal, c.min);
    EXPECT_LE(ai.burstCountGoal, c.max);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BurstSizeTest,
    ::testing::Values(BurstSizeCase{WeaponCurrentFireMode::FullAutomatic, 2, 3, 3},
                      BurstSizeCase{WeaponCurrentFireMode::SemiAutomatic, 2, 1, 1},
                      BurstSizeCase{WeaponCurrentFireMode::FullAutomatic, 5, 3, 8},
                      BurstSizeCase{WeaponCurrentFireMode::SemiAutomatic, 5, 1, 4},
                      BurstSizeCase{WeaponCurrentFireMode::Charge, 5, -1, -1}));

struct RestCase {
  int stamina;
  bool sheltered;
  float low;
  float high;
};
void PrintTo(const RestCase& c, std::ostream* os) {
  *os << "stamina " << c.stamina << (c.sheltered ? ", sheltered" : ", in the open");
}

class RestTimeTest : public AITest, public ::testing::WithParamInterface<RestCase> {};

// The range is a static function of the tuning values, so no player or enemy is built. x is the
// shortest rest and y the longest.
TEST_P(RestTimeTest, BoundsFollowStaminaAndShelter) {
  const RestCase& c = GetParam();
  const Vec2 r = AIController::RestTimeRange(*stats_, c.stamina, c.sheltered);
  EXPECT_NEAR(r.x, c.low, 1e-5f);
  EXPECT_NEAR(r.y, c.high, 1e-5f);
}

// In shelter the bounds are equal at stamina 6 and 9 and a second longer at 10, so the change
// comes after 9. In the open, stamina 10 rests 0.2 s less than 6.
INSTANTIATE_TEST_SUITE_P(Table, RestTimeTest,
                         ::testing::Values(RestCase{6, false, 0.7f, 2.7f},
                                           RestCase{6, true, 2.5f, 4.0f},
                                           RestCase{9, true, 2.5f, 4.0f},
                                           RestCase{10, true, 3.5f, 5.0f},
                                           RestCase{10, false, 0.5f, 2.5f}));

}  // namespace
}  // namespace lc::test
