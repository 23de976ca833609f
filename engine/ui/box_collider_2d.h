#pragma once
// A 2D box on a UI element for hit tests: `size` and `offset` are in the element's local units
// (the canvas's units), so the box scales and moves with the layout; `bounds()` is in screen
// pixels, the space of touch positions.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/ui/rect.h"

namespace lc {

class BoxCollider2D : public Behaviour {
 public:
  static void Reflect(TypeBuilder<BoxCollider2D>& t);

  Vec2 size{100, 100};
  Vec2 offset{0, 0};

  // The axis-aligned box around the collider in screen pixels; a point on the edge is inside.
  // Kept until the transform (or one above it) moves, `size` or `offset` changes: HUD zones are
  // asked for it many times a frame.
  ui::Rect bounds() const;
  // Whether the point lies on the (possibly rotated) box; false while disabled or inactive.
  bool OverlapPoint(Vec2 pixel) const;

 private:
  ui::Rect ComputeBounds() const;

  mutable ui::Rect bounds_;
  mutable Vec2 boundsSize_{0};
  mutable Vec2 boundsOffset_{0};
  mutable std::uint32_t boundsChanges_ = 0;
  mutable bool boundsKnown_ = false;
};

}  // namespace lc
