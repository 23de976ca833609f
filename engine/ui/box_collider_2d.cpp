/*
 * Answers hit tests for a box in an element's local space in two ways. The bounds are a cached
 * screen rectangle around the four transformed corners, while the point test carries the point
 * into local space and so stays exact under rotation.
 */
#include "engine/ui/box_collider_2d.h"

#include "engine/core/game_object.h"

namespace lc {

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
  t.Field("size", &BoxCollider2D::size, "local units, >= 0 each");
  t.Field("offset", &BoxCollider2D::offset, "local units from the pivot to the box centre");
}

ui::Rect BoxCollider2D::bounds() const {
  const Transform& t = transform();
  // The matrix is read before the count: the count only moves for changes after a read.
  t.localToWorldMatrix();
  if (!boundsKnown_ || boundsChanges_ != t.changeCount() || !(boundsSize_ == size) ||
      !(boundsOffset_ == offset)) {
    bounds_ = ComputeBounds();
    boundsChanges_ = t.changeCount();
    boundsSize_ = size;
    boundsOffset_ = offset;
    boundsKnown_ = true;
  }
  return bounds_;
}

ui::Rect BoxCollider2D::ComputeBounds() const {
  // The absolute value makes a negative size cover the same area as a positive one.
  const Vec2 half = glm::abs(size) * 0.5f;
  const Transform& t = transform();
  Vec2 min(0), max(0);
  for (int i = 0; i < 4; ++i) {
    // The low two bits of `i` pick the corner: 0 is (-x, -y), 1 is (+x, -y), 2 is (-x, +y) and 3
    // is (+x, +y).
    const Vec2 local = offset + Vec2(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y);
    const Vec2 p(t.TransformPoint({local.x, local.y, 0}));
    // The first corner seeds the range; starting from zero would stretch the box to the screen
    // origin.
    min = i ? glm::min(min, p) : p;
    max = i ? glm::max(max, p) : p;
  }
  return ui::Rect::MinMax(min, max);
}

bool BoxCollider2D::OverlapPoint(Vec2 pixel) const {
  if (!isActiveAndEnabled()) return false;
  const Vec2 local(transform().InverseTransformPoint({pixel.x, pixel.y, 0}));
  const Vec2 d = glm::abs(local - offset);
  const Vec2 half = glm::abs(size) * 0.5f;
  return d.x <= half.x && d.y <= half.y;
}

}  // namespace lc
