#pragma once
// The base of everything drawn in the 3D scene. `isVisible` is worked out every frame, with or
// without a window: a renderer is visible while it is switched on, on an active object, on a
// layer the main camera draws, and its bounds touch the main camera's view.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/render/bounding_box.h"
#include "engine/render/cull_groups.h"

namespace lc {

struct CameraView;
class CullingReference;
class Frustum;

enum class RendererKind : std::uint8_t { Mesh, Sprite, Line, Particles };

class Renderer : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Renderer>&) {}

  RendererKind kind() const { return kind_; }
  bool isVisible() const { return visible_; }
  // This frame's world-space box.
  virtual BoundingBox worldBounds() const = 0;
  // The box in the object's own space that its matrix moves as a whole (the world box is this
  // box through the matrix), for culling it with the object at the top of its hierarchy. False
  // when there is none: lines, particles and camera-facing sprites are culled on their own.
  virtual bool LocalBounds(BoundingBox& /*out*/) const { return false; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Renderer(RendererKind kind) : kind_(kind) {}

 private:
  friend class RenderRegistry;
  friend class CullGroups;
  friend void UpdateRendererVisibility(const CameraView* view);
  // Its answer when no culling group gave one.
  bool TestOnItsOwn(const Frustum& view, std::uint32_t serial, CullingReference& reference);
  RendererKind kind_;
  bool visible_ = false;
  int registryIndex_ = -1;
  // The last frustum test: its answer holds while neither the box nor the view changed.
  BoundingBox testedBounds_;
  std::uint32_t testedView_ = 0;           // the registry's view serial; 0: never tested
  std::uint32_t testedBoundsVersion_ = 0;  // a mesh's bounds version when tested
  bool testedInside_ = false;
  // The answer against the culling reference, for a box that stays put: it holds while the view
  // drifted from the reference by less than its margin at its reach.
  bool referenceInside_ = false;
  std::uint32_t referenceSerial_ = 0;  // 0: none kept
  float referenceMargin_ = 0;
  float referenceReach_ = 0;
  CullGroupMember cullMember_;
};

}  // namespace lc
