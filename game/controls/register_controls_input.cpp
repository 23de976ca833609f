/*
 * Enters the input-driven controls in two registries under string names: components in one, the
 * animator state behaviour in the other. Each base is registered ahead of the types that name it.
 */
#include "game/controls/register_controls_input.h"

#include "engine/anim/state_behaviour.h"
#include "engine/core/type_builder.h"
#include "game/controls/action_button_touch.h"
#include "game/controls/desktop_controls.h"
#include "game/controls/dodge_ui.h"
#include "game/controls/horizontal_dodge_ui.h"
#include "game/controls/movement_base.h"
#include "game/controls/play_state_clip.h"
#include "game/controls/touch_movement.h"
#include "game/controls/weapon_button.h"

namespace lc {

void RegisterControlsInputComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<MovementBase, Behaviour>("MovementBase");
  // Names MovementBase, not Behaviour, as its base, so it follows that registration.
  r.Register<TouchMovement, MovementBase>("TouchMovement");
  r.Register<ActionButtonTouch, Behaviour>("ActionButtonTouch");
  r.Register<WeaponButton, Behaviour>("WeaponButton");
  r.Register<DesktopControls, Behaviour>("DesktopControls");
  r.Register<HorizontalDodgeUI, Behaviour>("HorizontalDodgeUI");
  r.Register<DodgeUI, Behaviour>("DodgeUI");
  // PlayStateClip is a StateBehaviour and not a component, hence the separate registry.
  StateBehaviourRegistry::Instance().Register<PlayStateClip>("PlayStateClip");
}

}  // namespace lc
