/*
 * Each frame merges the desktop key with the gathered pointer presses into held_, and while that
 * is true calls InputTraversal on the motor that Start looked up.
 */
#include "game/controls/action_button_touch.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider_2d.h"
#include "game/controls/desktop_controls.h"
#include "game/motor/character_motor.h"

namespace lc {

void ActionButtonTouch::Start() {
  World& world = World::Current();
  GameObject* player = world.FindWithTag("Player");
  playerMotor.Set(player ? player->GetComponent<CharacterMotor>() : nullptr);
  area_.Set(FindControlCollider(gameObject()));
  if (!area_) log::Error("{}: the traversal button has no BoxCollider2D", gameObject().Path());
  desktop_.Set(world.FindObjectOfType<DesktopControls>());
}

void ActionButtonTouch::Update() {
  if (!area_) area_.Set(FindControlCollider(gameObject()));
  held_ = desktop_ && desktop_->Held(ControlAction::Traversal);
  presses_.Gather();
  // Runs only while nothing holds the button yet, so the desktop key or the first press inside the
  // area settles the frame.
  for (int i = 0; i < presses_.count && !held_; ++i)
    held_ = InsideControl(area_.Get(), presses_.points[static_cast<std::size_t>(i)]);
  if (held_)
    if (CharacterMotor* motor = playerMotor.Get()) motor->InputTraversal();
}

}  // namespace lc
