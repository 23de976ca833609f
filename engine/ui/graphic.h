#pragma once
// The base of everything a canvas draws (images and texts): a colour and whether it catches
// pointer presses. A graphic is drawn when its object is active under a root canvas; its alpha
// is multiplied by the canvas groups above it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"

namespace lc {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Graphic>& t);

  // RGBA, each 0..1.
  Vec4 color{1, 1, 1, 1};
  // Presses on this graphic are caught (and do not reach what lies under it).
  bool raycastTarget = true;
  // Multiplies `color` when drawn: the look a button gives its graphic while it is hovered,
  // selected or pressed, kept apart so code that sets `color` never fights it. Not data.
  Vec4 tint{1, 1, 1, 1};

  RectTransform* rectTransform() const;
  // The root canvas that draws it, or null when it is not under one.
  Canvas* canvas() const;
  // Whether the screen point lies on the graphic's (possibly rotated) rectangle.
  bool ContainsScreenPoint(Vec2 pixel) const;
};

}  // namespace lc
