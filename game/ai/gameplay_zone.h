#pragma once
// A HUD element's rectangle on the screen: the aiming frame, the placement zone, the far zone.
// HUD elements are laid out in screen pixels, so the test takes a touch or a projected point as
// it is.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class BoxCollider2D;
class GameObject;

// Whether (pixel.x, pixel.y, 0) lies inside or on the axis-aligned bounds of `collider`; false
// without a collider.
bool InsideColliderBounds(const BoxCollider2D* collider, Vec2 pixel);
// The 2D collider on `object` or, when it has none, on its nearest ancestor that has one.
BoxCollider2D* FindZoneCollider(const GameObject& object);

class GameplayZone : public Behaviour {
 public:
  // Taken on the first frame when not set by the scene.
  Ref<BoxCollider2D> zoneCollider;

  bool isInside(Vec2 pixel) const;
  // The collider isInside() tests against; null without one.
  const BoxCollider2D* collider() const;

  void Start() override;

  static void Reflect(TypeBuilder<GameplayZone>& t);
};

}  // namespace lc
