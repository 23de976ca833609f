/*
 * Turns a spawn-table row into a rank by adding up its shares until they reach the draw.
 */
#include "game/spawning/rank_draw.h"

#include "engine/core/random.h"

namespace lc {

EnemyRanks RankForDraw(const SpawnRow& row, int r) {
  const float draw = static_cast<float>(r);
  float threshold = 0;
  for (int rank = 0; rank < kEnemyRankCount - 1; ++rank) {
    threshold += row[rank];
    // With shares 50, 30, 20, 0, 0 a draw of 50 gives rank 0, and 51 gives rank 1 at threshold 80.
    if (threshold >= draw) return static_cast<EnemyRanks>(rank);
  }
  return EnemyRanks::Veteran;
}

EnemyRanks DrawRank(const SpawnRow& row) {
  return RankForDraw(row, Random::Range(0, 100));
}

}  // namespace lc
