#pragma once
// One entry of a spawner's enemy list: a rank and the template its pool copies. The template
// must carry the enemy-type component of the same rank, because a dead enemy goes back to the
// pool of the rank its EnemyAttributes report.
#include "engine/core/field_codec.h"
#include "engine/data/prefab.h"
#include "game/spawning/enemy_ranks.h"

namespace lc {

struct EnemyDescription {
  EnemyRanks Rank = EnemyRanks::Private;
  AssetRef<data::Prefab> EnemyObject;

  static void Fields(RecordFields<EnemyDescription>& f) {
    f.Field("Rank", &EnemyDescription::Rank).Field("EnemyObject", &EnemyDescription::EnemyObject);
  }
};

}  // namespace lc
