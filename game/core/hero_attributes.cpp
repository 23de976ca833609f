/*
 * Looks up the tuning record, motor, pad controller and player body once at start, then derives
 * the hero's speed, defense and dodge cooldown from them on each update. The tuning record is
 * required: without it nothing is computed. A missing motor, controller or body only drops its own
 * contribution.
 */
#include "game/core/hero_attributes.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_motor.h"
#include "game/motor/mobile_controller.h"

namespace lc {

void HeroAttributes::Reflect(TypeBuilder<HeroAttributes>&) {}

void HeroAttributes::Start() {
  World& world = World::Current();
  GameObject* manager = world.Find("GameManager");
  gameManager.Set(manager ? manager->GetComponent<GameplayStats>() : nullptr);
  _mobileController.Set(GetComponent<MobileController>());
  _motor.Set(GetComponent<CharacterMotor>());
  GameObject* player = world.FindWithTag("Player");
  playerRigidbody.Set(player ? player->GetComponent<Rigidbody>() : nullptr);
  const GameplayStats* found = gameManager.Get();
  // Returning before the copies leaves speed and stamina at 0, and Update() then skips its work as
  // well.
  if (!found) {
    log::Warn(
        "HeroAttributes on \"{}\": no GameplayStats on an object named \"GameManager\"; "
        "the hero's attributes stay 0",
        gameObject().name());
    return;
  }
  const GameplayStats& stats = *found;
  if (stats.heroMaxStamina <= 0)
    log::Error(
        "GameplayStats.heroMaxStamina is {} (must be > 0): the dodge cooldown leaves out "
        "the stamina term",
        stats.heroMaxStamina);
  _currentTopSpeed = stats.heroCurrentTopSpeed;
  // The motor receives the speed only here; Update() does not refresh it.
  if (CharacterMotor* motor = _motor.Get()) motor->motorSpeed = _currentTopSpeed;
  _maxStamina = stats.heroMaxStamina;
  _averageStamina = stats.heroAverageStamina;
  _currentStamina = stats.heroCurrentStamina;
}

void HeroAttributes::Update() {
  if (!gameManager.Get()) return;
  // Speed comes first because the defense formula takes this frame's value.
  _speed = CalculateSpeed();
  _stamina = _currentStamina;
  _defense = CalculateDefense(_speed);
  _rollingCooldown = CalculateRollingCooldown(_stamina);
}

bool HeroAttributes::HasMovement() const {
  const MobileController* controller = _mobileController.Get();
  return controller && controller->HasMovement;
}

float HeroAttributes::CalculateSpeed() const {
  const Rigidbody* body = playerRigidbody.Get();
  if (!body) return 0;
  // Truncation sets the threshold: 0.99 m/s counts as 0, 1.7 as 1. The length covers all three
  // axes, so falling counts as motion too.
  const auto wholeMetres = static_cast<int>(std::trunc(glm::length(body->velocity())));
  return wholeMetres >= 1 && HasMovement() ? _currentTopSpeed : 0;
}

float HeroAttributes::CalculateDefense(float speed) const {
  const GameplayStats* stats = gameManager.Get();
  if (!stats) return 0;
  const CharacterMotor* motor = _motor.Get();
  // The order decides when both flags are set: dodge wins. Either one bypasses the sum below.
  if (motor && motor->inDodge) return stats->heroDodgeDefense;
  if (motor && motor->inCombat) return stats->heroCqcDefense;
  float defense = stats->heroBaseDefense;
  if (motor && motor->IsInCover()) defense += stats->heroRegularCoverDefense;
  // With the defaults, running in the open gives 10 + 87 * (4 / 8) = 53.5, and running in cover
  // 63.5.
  if (HasMovement()) defense += stats->heroMaxMovementDefense * (speed / stats->heroTopSpeed);
  return defense;
}

float HeroAttributes::CalculateRollingCooldown(int stamina) const {
  const float base = gameManager.Get() ? gameManager.Get()->heroBaseDodgeCooldown : 0;
  // A maximum of 0 would make the cooldown infinite or NaN and the dodge unusable for good.
  if (_maxStamina <= 0) return base + 0.6f;
  // The negative divisor makes stamina shorten the wait. With the defaults, 7 / (10 / -6) is -4.2,
  // so the result is 20 + 0.6 - 4.2 = 16.4 seconds.
  return base + 0.6f + static_cast<float>(stamina) / (static_cast<float>(_maxStamina) / -6.0f);
}

}  // namespace lc
