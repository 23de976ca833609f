#pragma once
// The base of everything drawn in the 3D scene. `isVisible` is worked out every frame, with or
// without a window: a renderer is visible while it is switched on, on an active object, on a
// layer the main camera draws, and its bounds touch the main camera's view.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/render/bounding_box.h"

namespace lc {

struct CameraView;

enum class RendererKind : std::uint8_t { Mesh, Sprite, Line, Particles };

class Renderer : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Renderer>&) {}

  RendererKind kind() const { return kind_; }
  bool isVisible() const { return visible_; }
  // This frame's world-space box.
  virtual BoundingBox worldBounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Renderer(RendererKind kind) : kind_(kind) {}

 private:
  friend class RenderRegistry;
  friend void UpdateRendererVisibility(const CameraView* view);
  RendererKind kind_;
  bool visible_ = false;
  int registryIndex_ = -1;
  // The last frustum test: its answer holds while neither the box nor the view changed.
  BoundingBox testedBounds_;
  std::uint32_t testedView_ = 0;  // the registry's view serial; 0: never tested
  bool testedInside_ = false;
};

}  // namespace lc
