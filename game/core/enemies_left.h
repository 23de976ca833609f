#pragma once
// The HUD counter of enemies left in a kill-all match. It starts at the selection's enemy count
// and goes down by one for each enemy killed, but never below 1: the last kill ends the match,
// and the results panel takes over from the counter.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/motor/motor_hooks.h"

namespace lc {

template <class T>
class TypeBuilder;
class Text;

class EnemiesLeft : public Behaviour, public MotorEnemiesLeft {
 public:
  Ref<Text> count;  // designer

  // Kill-all only; the character motor calls it for each enemy killed.
  void Decrease() override;
  int countNumber() const { return countNumber_; }

  void Start() override;

  static void Reflect(TypeBuilder<EnemiesLeft>& t);

 private:
  void Show();
  int countNumber_ = 0;
};

}  // namespace lc
