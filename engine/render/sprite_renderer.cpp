#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"

namespace lc {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite, "image name; empty: a plain rectangle");
  t.Field("color", &SpriteRenderer::color, "RGBA 0..1");
  t.Field("size", &SpriteRenderer::size, "world units, before scale");
  t.Field("billboard", &SpriteRenderer::billboard, "always faces the camera");
}

BoundingBox SpriteRenderer::worldBounds() const {
  const Transform& t = transform();
  // The matrix is read before the count: the count only moves for changes after a read.
  t.localToWorldMatrix();
  if (!boundsKnown_ || boundsChanges_ != t.changeCount() || !(boundsSize_ == size) ||
      boundsBillboard_ != billboard) {
    bounds_ = ComputeWorldBounds();
    boundsChanges_ = t.changeCount();
    boundsSize_ = size;
    boundsBillboard_ = billboard;
    boundsKnown_ = true;
  }
  return bounds_;
}

bool SpriteRenderer::LocalBounds(BoundingBox& out) const {
  if (billboard) return false;  // its box follows the scale, not the matrix
  out = {{-0.5f * size.x, -0.5f * size.y, 0}, {0.5f * size.x, 0.5f * size.y, 0}};
  return true;
}

BoundingBox SpriteRenderer::ComputeWorldBounds() const {
  const Transform& t = transform();
  if (billboard) {
    // Any facing: the sphere around the rectangle.
    const Vec3 s = glm::abs(t.lossyScale());
    const float r = 0.5f * glm::length(Vec2(size.x * s.x, size.y * s.y));
    return BoundingBox::FromCenterExtents(t.position(), Vec3(r));
  }
  BoundingBox local;
  LocalBounds(local);
  return TransformBox(local, t.localToWorldMatrix());
}

}  // namespace lc
