#pragma once
// Lights of the scene. A directional light shines along its object's +Z everywhere; a point
// light fades to nothing at `range`. The renderer uses the first directional light and the
// point lights nearest to what the camera sees (up to kMaxPointLights).
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"

namespace lc {

enum class LightType { Directional, Point };
template <>
struct EnumNames<LightType> {
  static constexpr std::array<std::string_view, 2> names{"Directional", "Point"};
};

inline constexpr int kMaxPointLights = 8;

class Light final : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Light>& t);

  LightType lightType = LightType::Point;  // not "type": in data that key names the component
  Vec4 color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;  // point lights, world units

  void OnEnable() override;
  void OnDisable() override;
};

// Scene-wide lighting: the ambient light and a linear fog. The last one switched on counts.
class RenderSettings final : public Behaviour {
 public:
  static void Reflect(TypeBuilder<RenderSettings>& t);

  Vec4 ambientColor{0.25f, 0.25f, 0.3f, 1};
  bool fog = false;
  Vec4 fogColor{0.05f, 0.05f, 0.08f, 1};
  float fogStart = 20;  // world units from the camera
  float fogEnd = 60;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace lc
