#pragma once
// On scenery that may stand between the camera and a character: asked by the follow camera
// while it hides someone, it swaps its renderers to the see-through material and moves to the
// layer "EnvironmentTransparent"; two seconds of game time after the last request it turns
// opaque again and goes back to its own layer. An object without a collider moves its parent
// too, since the collider that blocks the camera's rays is there.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace lc {

template <class T>
class TypeBuilder;
class MeshRenderer;

class OpacityController : public Behaviour {
 public:
  static constexpr float kHoldSeconds = 2;

  float lastRequestTime = 0;
  bool transparent = false;
  float red = 0, green = 0, blue = 0;  // kept with the designer data; unused
  std::vector<Ref<MeshRenderer>> renderers;
  Material transparentVariant;  // designer setting
  Material opaqueVariant;       // the first renderer's own material, from the first frame
  int originalLayerIndex = 0;
  int transparentLayerIndex = 0;

  void MakeTransparent();
  void MakeOpaque();
  void CheckUpChangeLayer(int layer);

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<OpacityController>& t);

 private:
  bool ready_ = false;
};

}  // namespace lc
