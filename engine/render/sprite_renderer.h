#pragma once
// A flat picture in the scene: a `size` rectangle on the object's XY plane facing −Z (so a
// ring on the floor is turned 90° of pitch), or always facing the camera with `billboard`.
// Without a sprite it is a plain rectangle of `color`. Sprites are blended, drawn far to near.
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

  BoundingBox worldBounds() const override;
};

}  // namespace lc
