#pragma once
// A flat picture in the scene: a `size` rectangle on the object's XY plane facing −Z (so a
// ring on the floor is turned 90° of pitch), or always facing the camera with `billboard`.
// Without a sprite it is a plain rectangle of `color`. Sprites are blended, drawn far to near.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace lc {

class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::Sprite) {}
  static void Reflect(TypeBuilder<SpriteRenderer>& t);

  std::string sprite;      // image name (content/images or built-in); empty: a plain rectangle
  Vec4 color{1, 1, 1, 1};  // multiplies the image
  Vec2 size{1, 1};         // world units before the transform's scale
  bool billboard = false;

  // Kept until the transform (or one above it) moves, `size` or `billboard` changes.
  BoundingBox worldBounds() const override;
  bool LocalBounds(BoundingBox& out) const override;

 private:
  BoundingBox ComputeWorldBounds() const;

  mutable BoundingBox bounds_;
  mutable std::uint32_t boundsChanges_ = 0;
  mutable Vec2 boundsSize_{0};
  mutable bool boundsBillboard_ = false;
  mutable bool boundsKnown_ = false;
};

}  // namespace lc
