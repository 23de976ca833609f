#pragma once
// A two-colour gradient on a quad: on the first frame the mesh's vertices take colours, 0 and 2
// `startColor`, 1 and 3 `endColor`, any others transparent black.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace lc {

template <class T>
class TypeBuilder;

class GradientShaderUtil final : public Behaviour {
 public:
  Vec4 startColor{1, 0, 0, 1};
  Vec4 endColor{0, 0, 1, 1};

  void Start() override;

  static void Reflect(TypeBuilder<GradientShaderUtil>& t);
};

}  // namespace lc
