#pragma once
// A walking request: where to go and how hard. The player's controller and the enemy AI write
// one every frame; the motor turns it into a velocity.
#include "engine/core/math.h"

namespace lc {

struct CharacterMovement {
  Vec3 Direction{0};  // horizontal; normalized by the motor
  // Share of the motor's speed, 0 to 1; larger values count as 1.
  float Magnitude = 0;
};

}  // namespace lc
