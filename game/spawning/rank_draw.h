#pragma once
// How a spawn-table row picks an enemy's rank. The row's percentages become cumulative
// thresholds in rank order, and a draw r in 0..99 goes to the first rank whose threshold is at
// least r. Ties go to the lower rank, so Private gets one draw in 100 more than its share and the
// last rank with a share one fewer (a last share of 1 is never drawn); the last threshold is
// never compared.
#include <array>

#include "game/spawning/enemy_ranks.h"

namespace lc {

using SpawnRow = std::array<float, kEnemyRankCount>;

// The rank for one draw `r` (0..99).
EnemyRanks RankForDraw(const SpawnRow& row, int r);
// Draws r with the game's random generator and returns its rank.
EnemyRanks DrawRank(const SpawnRow& row);

}  // namespace lc
