// Kill rewards, the stray-shot cost, the match time text and the results panel's count-up.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/core/enemy_attributes.h"
#include "game/core/format_time.h"
#include "game/core/score_manager.h"
#include "game/core/score_updater.h"
#include "game/spawning/enemy_type_components.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

TEST(KillScoreTest, RewardTableByTypeRankCriticalAndCombo) {
  struct Case {
    EnemyTypes type;
    EnemyRanks rank;
    int killReward;
    bool critical;
    int combo;
    int expected;
  };
  const EnemyRanks kNoRank = static_cast<EnemyRanks>(7);
  const Case cases[] = {
      {EnemyTypes::Thug, EnemyRanks::Private, 100, false, 1, 100},
      {EnemyTypes::Thug, EnemyRanks::Private, 100, false, 3, 300},
      {EnemyTypes::Thug, EnemyRanks::Private, 100, true, 1, 150},
      {EnemyTypes::Henchman, EnemyRanks::Specialist, 100, false, 1, 360},  // 300 × 1.2
      {EnemyTypes::Bodyguard, EnemyRanks::Sergeant, 100, true, 2, 2226},   // 1113 × 2
      {EnemyTypes::Bodyguard, EnemyRanks::Sergeant, 100, false, 1, 742},   // 742.5 truncated
      {EnemyTypes::Officer, EnemyRanks::Corporal, 100, true, 1, 1267},     // 975 × 1.3
      {EnemyTypes::Officer, EnemyRanks::Corporal, 100, false, 1, 845},     // 650 × 1.3, exactly
      {EnemyTypes::Soldier, EnemyRanks::Corporal, 100, false, 1, 910},     // 700 × 1.3, exactly
      {EnemyTypes::Henchman, EnemyRanks::Veteran, 100, true, 1, 630},      // 450 × 1.4, exactly
      {EnemyTypes::Soldier, EnemyRanks::Veteran, 100, false, 1, 980},      // 700 × 1.4
      {EnemyTypes::Soldier, EnemyRanks::Veteran, 0, false, 2, 1680},       // bonus without reward
      {EnemyTypes::Random, EnemyRanks::Veteran, 100, true, 5, 0},          // unresolved type
      {EnemyTypes::Thug, kNoRank, 100, false, 1, 0},                       // not a rank
      {EnemyTypes::Officer, EnemyRanks::Private, 100, false, 0, 0},        // no combo
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " rank " << int(c.rank)
                                    << " critical " << c.critical << " combo " << c.combo);
    EXPECT_EQ(ScoreManager::KillScore(c.type, c.rank, c.killReward, c.critical, c.combo),
              c.expected);
  }
}

// Whole hours vanish instead of running on as minutes: 3725 seconds is 1 h 2 min 5 s and reads
// "02:05". Negative times read as zero.
TEST(FormatTimeTest, MinutesAndSecondsWithHoursDropped) {
  const std::pair<int, const char*> cases[] = {
      {0, "00:00"},    {59, "00:59"},   {60, "01:00"},   {125, "02:05"},
      {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"}, {-1, "00:00"},
  };
  for (const auto& [seconds, expected] : cases) EXPECT_EQ(FormatTime(seconds), expected) << seconds;
}

class ScoreTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    RegisterUiComponents();
    RegisterEnemyTypeComponents();
    manager_ = &world().CreateObject("GameManager");
    score_ = &manager_->AddComponent<ScoreManager>();
    // The count-up writes into this label, and Shown dereferences it, so it is set before any test
    // runs.
    score_->ScoreResult.Set(&world().CreateObject("ScoreResult").AddComponent<Text>());
  }
  GameObject& Enemy(EnemyTypes type, EnemyRanks rank) {
    GameObject& go = world().CreateObject("Enemy");
    auto& attributes = go.AddComponent<EnemyAttributes>();
    attributes.SetEnemyType(type);
    attributes.SetRank(rank);
    return go;
  }
  const std::string& Shown() const { return score_->ScoreResult->text(); }

  GameObject* manager_ = nullptr;
  ScoreManager* score_ = nullptr;
};

TEST_F(ScoreTest, KillsReadTheVictimsAttributesAndStraysCost300) {
  score_->AddKillScore(&Enemy(EnemyTypes::Bodyguard, EnemyRanks::Sergeant), 100, true, 2);
  EXPECT_EQ(score_->numericScore, 2226);
  // An unresolved type is worth 0, so the score stays at 2226 even though the reward is 100.
  score_->AddKillScore(&Enemy(EnemyTypes::Random, EnemyRanks::Private), 100, false, 1);
  EXPECT_EQ(score_->numericScore, 2226);

  // Neither a victim without EnemyAttributes nor a null one may change the score. Each logs one
  // line, which makes the two counted below.
  const std::uint64_t logStart = log::NextIndex();
  score_->AddKillScore(&world().CreateObject("Crate"), 100, false, 1);
  score_->AddKillScore(nullptr, 100, false, 1);
  EXPECT_EQ(score_->numericScore, 2226);
  EXPECT_EQ(log::Since(logStart).size(), 2u);

  score_->SubtractScore(300);
  EXPECT_EQ(score_->numericScore, 1926);
  score_->numericScore = 0;
  score_->SubtractScore(300);  // a stray first shot takes the score below zero
  EXPECT_EQ(score_->numericScore, -300);
}

// CountTo drives only the label; numericScore is set by hand and must be unchanged at the end.
TEST_F(ScoreTest, CountUpRisesInGameTimeAndEndsOnTheExactScore) {
  Step();
  score_->numericScore = 2226;
  score_->CountTo(2226);
  EXPECT_EQ(Shown(), "0");  // the first step runs at once

  std::vector<int> shown;
  // The limit of 120 frames, two seconds, keeps a count-up that never reaches its target from
  // hanging the test.
  for (int frame = 0; frame < 120 && Shown() != "2226"; ++frame) {
    Step();
    shown.push_back(std::stoi(Shown()));
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 2226);
  // 0.8 s at 60 frames a second: about 48 steps below the score, then the score itself.
  EXPECT_GE(shown.size(), 48u);
  // One frame of slack, because summed float frame times may land just short of 0.8 s on the 48th
  // step.
  EXPECT_LE(shown.size(), 49u);
  // Each frame adds about 2226 / 48 ≈ 46 points, so two frames in a row can never show the same
  // whole number.
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i - 1], shown[i]);
  EXPECT_EQ(score_->numericScore, 2226);

  // Paused (time scale 0), the count-up waits.
  score_->CountTo(500);
  // Stopping time right after CountTo leaves only the immediate first step, so the label must hold
  // at "0" for all ten frames.
  world().SetTimeScale(0);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(Shown(), "0");
  world().SetTimeScale(1);
  // Sixty frames are one second, longer than the 0.8 s count-up, so the exact target must be
  // showing.
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(Shown(), "500");
}

// The label is refreshed by the updater's per-frame hook, so a changed score appears only after
// the next Step.
TEST_F(ScoreTest, HudLabelFollowsTheScoreEveryFrame) {
  GameObject& hud = world().CreateObject("Upper Score");
  Text& label = hud.AddComponent<Text>();
  auto& updater = hud.AddComponent<ScoreUpdater>();
  updater.gameManager.Set(manager_);
  updater.scoreLabel.Set(&label);
  Step();
  EXPECT_EQ(label.text(), "0");
  score_->numericScore = 742;
  Step();
  EXPECT_EQ(label.text(), "742");
}

}  // namespace
}  // namespace lc::test
