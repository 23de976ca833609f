/*
 * Runs the base pad logic first, then copies its `Delta()` into the controller that Start
 * resolved. `Movement` is meaningful only while `HasMovement` is true, since releasing the pad
 * leaves the old vector.
 */
#include "game/controls/touch_movement.h"

#include <limits>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/motor/mobile_controller.h"

namespace lc {

void TouchMovement::Reflect(TypeBuilder<TouchMovement>& t) {
  t.Field("Controller", &TouchMovement::Controller, "the player's MobileController, or null");
}

void TouchMovement::Start() {
  MovementBase::Start();
  if (Controller) return;
  if (const GameObject* player = World::Current().FindWithTag("Player"))
    Controller.Set(player->GetComponent<MobileController>());
}

void TouchMovement::Update() {
  MovementBase::Update();
  MobileController* controller = Controller.Get();
  if (!controller) return;
  const Vec2 delta = Delta();
  // Compares the squared length, so a delta so tiny that its square underflows to 0 counts as no
  // movement.
  if (glm::dot(delta, delta) > std::numeric_limits<float>::denorm_min()) {
    controller->HasMovement = true;
    controller->Movement = delta;
  } else {
    controller->HasMovement = false;
  }
}

}  // namespace lc
