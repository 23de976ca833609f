#pragma once
// The rank mix of drafted enemies for each player level 1..100: a row of five whole-number
// percentages (Private .. Veteran) that sums to 100. The rows are fixed in code, the same for
// every mode and difficulty, and built on first use.
#include <map>

#include "engine/core/component.h"
#include "game/spawning/rank_draw.h"

namespace lc {

class SpawnTables : public Behaviour {
 public:
  static constexpr int kMinLevel = 1;
  static constexpr int kMaxLevel = 100;

  std::map<int, SpawnRow> spawnTable;
  bool firstRun = true;  // until the rows are built

  // The table's own row for `level` (shared with every caller; read it, never change it).
  // Builds the rows on the first call. A level outside 1..100 reads the nearest end's row.
  const SpawnRow& GetSpawnTable(int level);
  // Fills spawnTable with the 100 rows, in level order.
  void CreateTable();
};

}  // namespace lc
