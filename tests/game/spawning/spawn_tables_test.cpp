/*
 * Checks the spawn tables and the draw that turns one of their rows into an enemy rank. A row
 * holds five whole percentages, one per rank from Private to Veteran, and is looked up by level
 * through GetSpawnTable. The first tests read rows directly for sums, known values and sharing.
 * The later ones pass rows to RankForDraw with all hundred possible draws, and to DrawRank with
 * two extreme rows that expose the ends of its random range.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "engine/core/random.h"
#include "game/spawning/rank_draw.h"
#include "game/spawning/spawn_tables.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

class SpawnTablesTest : public GameWorldTest {
 protected:
  // A call makes a new GameManager with a table of its own, so a test that compares rows or counts
  // entries must keep one reference.
  SpawnTables& Tables() { return world().CreateObject("GameManager").AddComponent<SpawnTables>(); }
};

TEST_F(SpawnTablesTest, EveryLevelHasAWholePercentRowSummingTo100) {
  SpawnTables& tables = Tables();
  // Nothing is built before the first lookup; the checks after the loop expect levels 1 to 100 to
  // be present.
  EXPECT_TRUE(tables.firstRun);
  EXPECT_TRUE(tables.spawnTable.empty());
  for (int level = 1; level <= 100; ++level) {
    const SpawnRow& row = tables.GetSpawnTable(level);
    // Exact comparison is fine here because small whole numbers add up in a float without
    // rounding.
    EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0.0f), 100.0f) << "level " << level;
    for (float p : row) EXPECT_EQ(p, static_cast<float>(static_cast<int>(p))) << "level " << level;
  }
  EXPECT_FALSE(tables.firstRun);
  EXPECT_EQ(tables.spawnTable.size(), 100u);
  EXPECT_EQ(tables.spawnTable.begin()->first, 1);
}

TEST_F(SpawnTablesTest, SpotRowsMatchTheTable) {
  SpawnTables& tables = Tables();
  const std::pair<int, SpawnRow> kRows[] = {
      {1, {100, 0, 0, 0, 0}},    {4, {86, 13, 1, 0, 0}},    {24, {32, 45, 21, 2, 0}},
      {25, {30, 45, 22, 2, 1}},  {37, {15, 30, 35, 15, 5}}, {50, {5, 15, 50, 20, 10}},
      {53, {5, 14, 47, 24, 10}}, {75, {5, 10, 15, 50, 20}}, {77, {4, 9, 14, 48, 25}},
      {88, {2, 5, 9, 39, 45}},   {94, {1, 4, 7, 36, 52}},   {100, {1, 1, 4, 30, 64}},
  };
  for (const auto& [level, row] : kRows) EXPECT_EQ(tables.GetSpawnTable(level), row) << level;
}

TEST_F(SpawnTablesTest, RowsAreSharedAndStrayLevelsReadTheNearestEnd) {
  SpawnTables& tables = Tables();
  const SpawnRow& a = tables.GetSpawnTable(42);
  // Addresses are compared, not values: a repeated lookup must return the same row, not an equal
  // copy.
  EXPECT_EQ(&a, &tables.GetSpawnTable(42));
  EXPECT_EQ(&tables.GetSpawnTable(0), &tables.GetSpawnTable(1));
  EXPECT_EQ(&tables.GetSpawnTable(250), &tables.GetSpawnTable(100));
  // Levels 0 and 250 were answered from existing rows and added no entries of their own.
  EXPECT_EQ(tables.spawnTable.size(), 100u);
}

// Counts of each rank over the 100 possible draws: ties go to the lower rank.
struct DrawCase {
  int level;
  std::array<int, kEnemyRankCount> counts;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

class RankDraw : public SpawnTablesTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RankDraw, EveryPossibleDrawGoesToTheFirstThresholdAtOrAboveIt) {
  const SpawnRow& row = Tables().GetSpawnTable(GetParam().level);
  std::array<int, kEnemyRankCount> counts{};
  // Level 4 has the row 86, 13, 1, so its running sums are 86, 99 and 100. Draws 0 to 86 give 87
  // Privates, 87 to 99 give 13 Specialists, and a Corporal would need a draw of 100.
  for (int r = 0; r < 100; ++r) ++counts[static_cast<int>(RankForDraw(row, r))];
  EXPECT_EQ(counts, GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RankDraw,
    ::testing::Values(DrawCase{1, {100, 0, 0, 0, 0}}, DrawCase{2, {97, 3, 0, 0, 0}},
                      DrawCase{4, {87, 13, 0, 0, 0}},  // Corporal never
                      DrawCase{50, {6, 15, 50, 20, 9}}, DrawCase{100, {2, 1, 4, 30, 63}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(SpawnTablesTest, RandomDrawsCoverZeroTo99Only) {
  // Private only on a draw of 0; anything else falls through to Veteran.
  const SpawnRow zeroFirst{0, 0, 0, 0, 100};
  // A draw of 100 would be the only way past 99 to Veteran.
  const SpawnRow ninetyNine{99, 0, 0, 0, 1};
  std::array<int, kEnemyRankCount> a{}, b{};
  for (int i = 0; i < 5000; ++i) {
    ++a[static_cast<int>(DrawRank(zeroFirst))];
    ++b[static_cast<int>(DrawRank(ninetyNine))];
  }
  // With even draws a 0 turns up about 50 times in 5000, so missing it altogether is practically
  // impossible.
  EXPECT_GT(a[0], 0);
  EXPECT_GT(a[4], 4000);
  // The middle ranks share the threshold 0 with Private, which comes first and takes the tie.
  EXPECT_EQ(a[1] + a[2] + a[3], 0);
  EXPECT_EQ(b[0], 5000);
}

}  // namespace
}  // namespace lc::test
