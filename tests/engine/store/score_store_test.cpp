/*
 * Checks leaderboard scores and achievement progress, writing in one session and reading after a
 * reopen so that the results come from disk. Scores are kept as separate rows per board and
 * ordered when read. Achievements hold one value per name that can rise but not fall, and reaching
 * 1.0 unlocks them.
 */
#include "engine/store/score_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store_test_support.h"

namespace lc::store {
namespace {

using testing::OpenDatabase;
using testing::TempDir;

TEST(ScoreStoreTest, TopScoresAreHighestFirstThenEarliestPerBoard) {
  TempDir dir;
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    ScoreStore scores(*db);
    EXPECT_TRUE(scores.ReportScore("arcade", 100, 5.0));
    EXPECT_TRUE(scores.ReportScore("arcade", 300, 9.0));
    EXPECT_TRUE(scores.ReportScore("arcade", 100, 2.0));
    // An exact repeat is kept as a row of its own, so the board ends up with five rows.
    EXPECT_TRUE(scores.ReportScore("arcade", 300, 9.0));  // same score and time: report order
    EXPECT_TRUE(scores.ReportScore("arcade", -50, 1.0));
    EXPECT_TRUE(scores.ReportScore("survival", 1000, 3.0));
  }
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  ScoreStore scores(*db);
  std::vector<ScoreRow> top = scores.TopScores("arcade", 10);
  ASSERT_EQ(top.size(), 5u);
  // Score falls first, then time rises: the two 100s come out as 2.0 before 5.0 although 5.0 was
  // reported first. The 1000 on "survival" must not appear.
  const std::pair<std::int64_t, double> expected[] = {
      {300, 9.0}, {300, 9.0}, {100, 2.0}, {100, 5.0}, {-50, 1.0}};
  for (std::size_t i = 0; i < top.size(); ++i) {
    EXPECT_EQ(top[i].board, "arcade");
    EXPECT_EQ(top[i].score, expected[i].first) << i;
    EXPECT_EQ(top[i].time, expected[i].second) << i;
  }
  // Score and time are equal here, so the lower id, given to the earlier report, decides.
  EXPECT_LT(top[0].id, top[1].id);

  EXPECT_EQ(scores.TopScores("arcade", 2).size(), 2u);
  EXPECT_TRUE(scores.TopScores("arcade", 0).empty());
  EXPECT_TRUE(scores.TopScores("nobody played", 10).empty());
  // BestScore returns an empty result for a board without scores, so it is checked before being
  // dereferenced.
  ASSERT_TRUE(scores.BestScore("arcade"));
  EXPECT_EQ(scores.BestScore("arcade")->id, top[0].id);
  EXPECT_EQ(scores.BestScore("survival")->score, 1000);
  EXPECT_FALSE(scores.BestScore("nobody played"));
}

TEST(ScoreStoreTest, AchievementsOnlyMoveForwardAndPersist) {
  TempDir dir;
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    ScoreStore store(*db);
    store.SetProgress("sharpshooter", 0.5f);
    store.SetProgress("sharpshooter", 0.25f);  // never goes back
    // NaN must leave the stored 0.5 alone.
    store.SetProgress("sharpshooter", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(store.Progress("sharpshooter"), 0.5f);
    EXPECT_FALSE(store.IsUnlocked("sharpshooter"));

    store.SetProgress("marathon", 1.5f);  // reaching the end unlocks, clamped
    EXPECT_TRUE(store.IsUnlocked("marathon"));
    EXPECT_FLOAT_EQ(store.Progress("marathon"), 1.0f);
    // Unlock returns true just when it changes something, and the progress call above had already
    // unlocked this one.
    EXPECT_FALSE(store.Unlock("marathon"));

    EXPECT_TRUE(store.Unlock("first_blood"));
    EXPECT_FALSE(store.Unlock("first_blood"));  // announced once
    // Unlock also set the progress to 1.0, so the 0.1 is ignored; the check after the reopen reads
    // 1.0.
    store.SetProgress("first_blood", 0.1f);
  }
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  ScoreStore store(*db);
  EXPECT_FLOAT_EQ(store.Progress("sharpshooter"), 0.5f);
  EXPECT_TRUE(store.IsUnlocked("first_blood"));
  EXPECT_FLOAT_EQ(store.Progress("first_blood"), 1.0f);
  EXPECT_TRUE(store.IsUnlocked("marathon"));
  EXPECT_FALSE(store.IsUnlocked("never heard of"));
  // A name that was never stored reads as locked with zero progress.
  EXPECT_EQ(store.Progress("never heard of"), 0.0f);
}

}  // namespace
}  // namespace lc::store
