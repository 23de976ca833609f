#pragma once
// A half line: where a camera looks through a pixel, or what a physics query casts.
#include "engine/core/math.h"

namespace lc {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length when made by the engine

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace lc
