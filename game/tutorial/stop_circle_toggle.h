#pragma once
// One ring of a stop flag: all its sprites green (reached) or gray.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class SpriteRenderer;

class StopCircleToggle : public Behaviour {
 public:
  void ToggleOn();
  void ToggleOff();
  // Whether the ring shows green (its first sprite's colour).
  bool IsOn() const;

  void Start() override;

  static void Reflect(TypeBuilder<StopCircleToggle>& t);

 private:
  void Gather();
  std::vector<Ref<SpriteRenderer>> circleRenderers;
  bool gathered_ = false;
};

}  // namespace lc
