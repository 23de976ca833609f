#pragma once
// A sprite (or a plain colour when it has none) stretched over its rect, optionally filled only
// in part: horizontally, vertically or radially by `fillAmount` (0..1), from `fillOrigin`.
#include <array>
#include <memory>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace lc {

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};

class Image : public Graphic {
 public:
  static void Reflect(TypeBuilder<Image>& t);

  AssetRef<Sprite> sprite;  // none: a plain colour
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Fits the sprite inside the rect without stretching it.
  bool preserveAspect = false;

  const Sprite* spriteOrNull() const { return sprite.get(); }
  // A sprite made by code (its name is only for messages).
  void SetSprite(std::shared_ptr<const Sprite> s);
};

}  // namespace lc
