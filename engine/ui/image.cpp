#include "engine/ui/image.h"

namespace lc {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite, "sprite name (content/sprites/<name>.png) or null");
  t.Field("fillMethod", &Image::fillMethod, "Horizontal, Vertical or Radial360");
  t.Field("fillAmount", &Image::fillAmount, "[0, 1]");
  t.Field("fillOrigin", &Image::fillOrigin, "see Image::fillOrigin");
  t.Field("fillClockwise", &Image::fillClockwise, "Radial360 only");
  t.Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetSprite(std::shared_ptr<const Sprite> s) {
  sprite.name = s ? s->name() : std::string();
  sprite.asset = std::move(s);
}

}  // namespace lc
