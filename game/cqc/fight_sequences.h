#pragma once
// The three pictures of one takedown, shown one after another when the touch puzzle is solved.
#include "engine/core/field_codec.h"
#include "engine/ui/sprite.h"

namespace lc {

struct FightSequences {
  AssetRef<Sprite> Pose1;
  AssetRef<Sprite> Pose2;
  AssetRef<Sprite> Pose3;

  static void Fields(RecordFields<FightSequences>& f) {
    f.Field("Pose1", &FightSequences::Pose1)
        .Field("Pose2", &FightSequences::Pose2)
        .Field("Pose3", &FightSequences::Pose3);
  }
};

}  // namespace lc
