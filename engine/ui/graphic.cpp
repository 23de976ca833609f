#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace lc {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color, "[r, g, b, a], each 0..1");
  t.Field("raycastTarget", &Graphic::raycastTarget, "catches pointer presses");
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

bool Graphic::ContainsScreenPoint(Vec2 pixel) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(pixel);
}

}  // namespace lc
