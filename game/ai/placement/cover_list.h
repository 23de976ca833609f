#pragma once
// The level's cover colliders, on the level object named "Cover": read by the vault fallback,
// which switches collisions with all of them off while a character stands on one.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class Collider;

class CoverList : public Behaviour {
 public:
  // One per active object tagged "Cover" that has a collider, in scene order.
  std::vector<Ref<Collider>> coverObjects;

  void Start() override;

  static void Reflect(TypeBuilder<CoverList>&) {}
};

}  // namespace lc
