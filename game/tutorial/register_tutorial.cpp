#include "game/tutorial/register_tutorial.h"

#include "engine/core/type_builder.h"
#include "game/tutorial/flag_deactivation.h"
#include "game/tutorial/flags_listener.h"
#include "game/tutorial/floor_activation.h"
#include "game/tutorial/stop_circle_toggle.h"
#include "game/tutorial/stop_flag_listener.h"
#include "game/tutorial/tutorial_bullet_listener.h"
#include "game/tutorial/tutorial_manager.h"

namespace lc {

void RegisterTutorialComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<TutorialManager, Behaviour>("TutorialManager");
  r.Register<TutorialBulletListener, Behaviour>("TutorialBulletListener");
  r.Register<FlagDeactivation, Behaviour>("FlagDeactivation");
  r.Register<FlagsListener, Behaviour>("FlagsListener");
  r.Register<StopFlagListener, Behaviour>("StopFlagListener");
  r.Register<StopCircleToggle, Behaviour>("StopCircleToggle");
  r.Register<FloorActivation, Behaviour>("FloorActivation");
}

}  // namespace lc
