#pragma once
// On each impact template: which of the impact manager's pools the mark goes back to (1 normal,
// 2 heavy, 3 massive), written when the mark is placed.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace lc {

class BulletImpact final : public Behaviour {
 public:
  int impactSize = 1;

  static void Reflect(TypeBuilder<BulletImpact>& t) {
    t.Field("impactSize", &BulletImpact::impactSize, "1 normal, 2 heavy, 3 massive");
  }
};

}  // namespace lc
