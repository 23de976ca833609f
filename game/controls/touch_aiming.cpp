/*
 * Hands the base class's shot point to the controller each frame; without an aim, only `HasAiming`
 * is cleared and `Aiming` goes stale.
 */
#include "game/controls/touch_aiming.h"

#include "game/motor/mobile_controller.h"

namespace lc {

void TouchAiming::Update() {
  AimingBase::Update();
  MobileController* controller = Controller.Get();
  if (!controller) return;
  if (Target() != Vec3(0)) {
    controller->IsAllowedToFire = AllowedToFire();
    controller->HasAiming = true;
    controller->Aiming = Target();
  } else {
    controller->HasAiming = false;
  }
}

}  // namespace lc
