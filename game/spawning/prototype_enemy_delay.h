#pragma once
// Holds the spawner on its own object back for `spawnDelay` seconds of game time from this
// component's first frame, then opens spawning for good.
#include "engine/core/component.h"

namespace lc {

template <class T>
class TypeBuilder;

class PrototypeEnemyDelay : public Behaviour {
 public:
  float matchStart = 0;  // game time of the first frame
  float spawnDelay = 0;  // [Units: s] designer setting

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<PrototypeEnemyDelay>& t);
};

}  // namespace lc
