#pragma once
// The record a projectile (or a close-quarters blow) carries to what it strikes, with "OnHit".
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

struct Hit {
  Vec3 Position{0};
  Vec3 Normal{0};
  float Damage = 0;
  Ref<GameObject> Attacker;
  Ref<GameObject> Target;
};

}  // namespace lc
