#pragma once
// A ribbon through a list of points that always turns its face to the camera (lasers, tracers,
// puzzle lines). Points are world positions, or local to the object without `useWorldSpace`.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace lc {

class LineRenderer final : public Renderer {
 public:
  LineRenderer() : Renderer(RendererKind::Line) {}
  static void Reflect(TypeBuilder<LineRenderer>& t);

  std::vector<Vec3> positions;
  float width = 0.1f;  // world units
  Vec4 color{1, 1, 1, 1};
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Changing the count allocates; moving points does not (set them every frame freely).
  void SetPositionCount(int count);
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;
  // The point in world space.
  Vec3 WorldPoint(int index) const;

  BoundingBox worldBounds() const override;
};

}  // namespace lc
