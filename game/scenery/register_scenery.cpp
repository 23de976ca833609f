#include "game/scenery/register_scenery.h"

#include "engine/core/type_builder.h"
#include "game/scenery/gradient_shader_util.h"
#include "game/scenery/opacity_controller.h"
#include "game/scenery/scene_motion.h"

namespace lc {

void RegisterSceneryComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<OpacityController, Behaviour>("OpacityController");
  r.Register<GradientShaderUtil, Behaviour>("GradientShaderUtil");
  r.Register<Rotate, Behaviour>("Rotate");
  r.Register<CompositePositionRotationObject, Behaviour>("CompositePositionRotationObject");
  r.Register<TagCompositePositionRotationObject, CompositePositionRotationObject>(
      "TagCompositePositionRotationObject");
}

}  // namespace lc
