/*
 * Stores a line's points and answers questions about them in world space. WorldPoint applies the
 * useWorldSpace choice, and worldBounds goes through it, so both agree on where the line is.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace lc {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Field("positions", &LineRenderer::positions, "points of the line, in order");
  t.Field("width", &LineRenderer::width, "world units, >= 0");
  t.Field("color", &LineRenderer::color, "RGBA 0..1");
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace, "false: points move with the object");
}

// Existing points are kept when growing, new ones start at zero, and a negative count empties the
// line.
void LineRenderer::SetPositionCount(int count) {
  positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3(0));
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    log::Error("LineRenderer on {}: SetPosition({}) outside 0..{}", gameObject().Path(), index,
               positionCount() - 1);
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}

// Out of range gives zero without a log entry, unlike SetPosition.
Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return positions[static_cast<std::size_t>(index)];
}

Vec3 LineRenderer::WorldPoint(int index) const {
  const Vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

BoundingBox LineRenderer::worldBounds() const {
  if (positions.empty()) return BoundingBox::FromCenterExtents(transform().position(), Vec3(0));
  // Starting from the first point, not from zero, keeps the world origin out of the box.
  BoundingBox b{WorldPoint(0), WorldPoint(0)};
  for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
  b.Expand(0.5f * width);
  return b;
}

}  // namespace lc
