/*
 * Describes the lighting components' fields for reflection and keeps both kinds listed in the
 * current render registry just while they are enabled.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace lc {

// The quoted keys are independent of the C++ names: renaming a member leaves its key unchanged.
void Light::Reflect(TypeBuilder<Light>& t) {
  t.Field("lightType", &Light::lightType, "Directional or Point");
  t.Field("color", &Light::color, "RGB 0..1");
  t.Field("intensity", &Light::intensity, ">= 0");
  t.Field("range", &Light::range, "point lights: world units, > 0");
}

void Light::OnEnable() {
  RenderRegistry::Current().Add(*this);
}

// Undoes the Add from OnEnable, so the registry does not keep a switched-off light.
void Light::OnDisable() {
  RenderRegistry::Current().Remove(*this);
}

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
  t.Field("ambientColor", &RenderSettings::ambientColor, "RGB 0..1");
  t.Field("fog", &RenderSettings::fog);
  t.Field("fogColor", &RenderSettings::fogColor, "RGB 0..1");
  t.Field("fogStart", &RenderSettings::fogStart, "world units from the camera");
  t.Field("fogEnd", &RenderSettings::fogEnd, "world units, > fogStart");
}

void RenderSettings::OnEnable() {
  RenderRegistry::Current().Add(*this);
}

void RenderSettings::OnDisable() {
  RenderRegistry::Current().Remove(*this);
}

}  // namespace lc
