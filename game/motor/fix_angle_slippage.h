#pragma once
// On ramp objects: tells a character's motor while it touches the ramp, so the motor drops its
// extra gravity there and pins a character that stands still, which would otherwise slide down
// its frictionless capsule.
#include "engine/core/component.h"

namespace lc {

template <class T>
class TypeBuilder;

class FixAngleSlippage final : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

  static void Reflect(TypeBuilder<FixAngleSlippage>&) {}
};

}  // namespace lc
