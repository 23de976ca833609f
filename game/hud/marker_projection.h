#pragma once
// Where the HUD's markers for things in the 3D view go on the screen. A camera projects a point
// behind it too, mirrored through the screen's centre (where it may even fall on the screen): a
// marker put at that projection stands over nothing, or points to the wrong side. Markers that
// stand over a thing leave such a point out; markers that point toward a thing off the screen
// turn it back to the side the thing is on.
#include <optional>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace lc {

class Camera;

// Whether a point projected by Camera::WorldToScreenPoint (depth in z) lies in front of it.
inline bool InFrontOfCamera(const Vec3& projected) {
  return projected.z > 0;
}

// The screen point of `world` seen through `camera`; none when it is behind the camera.
std::optional<Vec2> ScreenPointInFront(const Camera& camera, const Vec3& world);

// Where a marker pointing toward the projected point `p` heads for. A point in front of the
// camera is its own answer. One behind it is turned back through `centre` and moved to just past
// the edge of `frame`, where the ray from `centre` leaves it: the marker then sits on the side
// the thing is on and points that way. Straight behind, with no side to speak of, counts as
// below: behind the player's back.
Vec2 OffFrameTarget(const Vec3& p, Vec2 centre, const ui::Rect& frame);

}  // namespace lc
