#pragma once
// When and where a character's questions to the physics query pass were asked. The answers hold
// for the rest of that frame unless the character has been put elsewhere since (a spawn taking a
// pooled copy from its shelf, a revive at a spawn point): it then asks again where it stands.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/time.h"

namespace lc {

struct QueryStamp {
  // Put farther than this from where it stood when asked, a character asks again.
  static constexpr float kMovedTooFar = 0.5f;

  std::int64_t frame = -1;  // below 0: nothing asked
  Vec3 position{0};         // the character's, when asked

  void Take(const Vec3& where) {
    frame = Time::frameCount();
    position = where;
  }
  void Clear() { frame = -1; }
  bool Holds(const Vec3& now) const {
    if (frame != Time::frameCount()) return false;
    const Vec3 moved = now - position;
    return glm::dot(moved, moved) <= kMovedTooFar * kMovedTooFar;
  }
};

}  // namespace lc
