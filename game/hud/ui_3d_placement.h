#pragma once
// A world-space HUD element that follows a point: at `basePosition` plus `positionOffset`, held
// at the fixed world rotation `rotationOffset` (Euler degrees) whatever the base does.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace lc {

class ui3DPlacement final : public Behaviour {
 public:
  Ref<GameObject> basePosition;  // the object whose position is followed
  Vec3 positionOffset{0};
  Vec3 rotationOffset{0};

  void Update() override {
    if (const GameObject* base = basePosition.Get())
      transform().SetPosition(base->transform().position() + positionOffset);
    transform().SetEulerAngles(rotationOffset);
  }

  static void Reflect(TypeBuilder<ui3DPlacement>& t) {
    t.Field("basePosition", &ui3DPlacement::basePosition, "the object followed")
        .Field("positionOffset", &ui3DPlacement::positionOffset, "world units")
        .Field("rotationOffset", &ui3DPlacement::rotationOffset, "world Euler angles, degrees");
  }
};

}  // namespace lc
