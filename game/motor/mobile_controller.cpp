#include "game/motor/mobile_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"

namespace lc {

void MobileController::Reflect(TypeBuilder<MobileController>& t) {
  t.Field("FirePrecision", &MobileController::FirePrecision, "degrees; from heroFirePrecision")
      .Field("IsCrouching", &MobileController::IsCrouching)
      .Field("PostFireDelay", &MobileController::PostFireDelay, "seconds; from heroPostFireDelay")
      .Field("Forward", &MobileController::Forward, "horizontal, unit")
      .Field("HasMovement", &MobileController::HasMovement)
      .Field("Movement", &MobileController::Movement, "pad input, each -1..1")
      .Field("HasAiming", &MobileController::HasAiming)
      .Field("IsAllowedToFire", &MobileController::IsAllowedToFire)
      .Field("Aiming", &MobileController::Aiming, "world point")
      .Field("Critical", &MobileController::Critical)
      .Field("StrayShot", &MobileController::StrayShot);
}

CharacterMotor* MobileController::motor() const {
  return _characterMotor.Get();
}

void MobileController::Start() {
  _characterMotor.Set(GetComponent<CharacterMotor>());
  if (const GameObject* manager = World::Current().Find("GameManager")) {
    if (const auto* stats = manager->GetComponent<GameplayStats>()) {
      FirePrecision = stats->heroFirePrecision;
      PostFireDelay = stats->heroPostFireDelay;
    }
  }
  reloading = false;
}

Vec3 MobileController::MovementDirection() const {
  if (!HasMovement || glm::length(Movement) <= 0) return Vec3(0);
  const Vec3 forward = Forward;
  // Sideways is the horizontal perpendicular of the pad's forward (right-handed about up).
  const Vec3 right = Normalized(glm::cross(kUp, forward));
  return right * Movement.x + forward * Movement.y;
}

void MobileController::UpdateReload(CharacterMotor& motor) {
  const Gun* gun = motor.GetGun();
  if (!gun) return;
  // Asked again every frame until a reload is under way: the motor cannot take the request
  // while a weapon change runs, and a gun whose reload was cut by putting it away comes back
  // empty with the request long made. Asked only once, such a gun would stay empty for good.
  if (gun->IsClipEmpty() && !gun->IsReloading()) {
    motor.InputReload();
    reloading = true;
  } else if (reloading && gun->Clip > 0) {
    reloading = false;
  }
}

void MobileController::Update() {
  if (Time::timeScale() <= 0) return;
  CharacterMotor* motor = _characterMotor.Get();
  if (!motor) return;
  const float dt = Time::deltaTime();

  // Stages, in order: reload, arming, walking, facing, aim, post-fire, release.
  UpdateReload(*motor);
  if (motor->CurrentWeapon == 0) motor->InputWeapon(2);
  if (IsCrouching) motor->InputCrouch();

  const Vec3 direction = MovementDirection();
  const bool moving = Magnitude(direction) > 0;
  if (moving) motor->InputMovement({Normalized(direction), std::min(glm::length(Movement), 1.0f)});

  const bool aiming = HasAiming && Aiming != Vec3(0);
  if (moving && !aiming && !_willFire && !_hasJustFired) {
    const bool keepFacing = Time::time() - lastShotMoment <= kKeepFacingAfterAim;
    const Vec3 facing = keepFacing ? transform().forward() : Normalized(direction);
    const Vec3 point = transform().position() + facing * 100.0f;
    motor->SetLookTarget(point);
    motor->SetFireTarget(point);
  }
  if (aiming) {
    lastShotMoment = Time::time();
    motor->SetLookTarget(Aiming);
    motor->SetFireTarget(Aiming);
    if (IsAllowedToFire) {
      motor->InputZoom();
      if (const Gun* gun = motor->GetGun(); gun && gun->FireOnMobileAim) _willFire = true;
    }
  }

  if (_hasJustFired) {
    _postAimWait += dt;
    if (_postAimWait >= PostFireDelay) {
      _hasJustFired = false;
      _postAimWait = 0;
    }
  }
  if (_willFire) {
    const float yaw = transform().eulerAngles().y;
    if (std::fabs(DeltaAngle(yaw, motor->LookAngle())) < FirePrecision) {
      motor->InputFire();
      _postAimWait = 0;
      _willFire = false;
      _hasJustFired = true;
    }
  }
}

}  // namespace lc
