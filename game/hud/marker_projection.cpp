#include "game/hud/marker_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.h"

namespace lc {

std::optional<Vec2> ScreenPointInFront(const Camera& camera, const Vec3& world) {
  const Vec3 p = camera.WorldToScreenPoint(world);
  if (!InFrontOfCamera(p)) return std::nullopt;
  return Vec2(p);
}

Vec2 OffFrameTarget(const Vec3& p, Vec2 centre, const ui::Rect& frame) {
  if (InFrontOfCamera(p)) return Vec2(p);
  Vec2 d = Vec2(p) - centre;
  if (p.z < 0) d = -d;
  const float length = glm::length(d);
  d = length > 1e-3f && std::isfinite(length) ? d / length : Vec2(0, -1);
  if (!frame.Contains(centre)) return centre + d * (glm::length(frame.size()) + 1e4f);
  float t = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] > 0) t = std::min(t, (frame.max()[axis] - centre[axis]) / d[axis]);
    if (d[axis] < 0) t = std::min(t, (frame.min()[axis] - centre[axis]) / d[axis]);
  }
  return centre + d * (t + 1);
}

}  // namespace lc
