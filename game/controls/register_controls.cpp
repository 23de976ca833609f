/*
 * Enters the follow camera in the component registry under its string name, with Behaviour as its
 * base.
 */
#include "game/controls/register_controls.h"

#include "engine/core/type_builder.h"
#include "game/controls/follow_camera.h"

namespace lc {

void RegisterControlsComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<FollowCamera, Behaviour>("FollowCamera");
}

}  // namespace lc
