/*
 * Takes a snapshot of the player's movement, defense and speed. HeroAttributes decides defense and
 * speed when present; otherwise the motor's state picks the defense from GameplayStats and speed
 * stays 0.
 */
#include "game/ai/player_readings.h"

#include "game/core/gameplay_stats.h"
#include "game/core/hero_attributes.h"
#include "game/motor/character_motor.h"
#include "game/motor/mobile_controller.h"

namespace lc {

PlayerReading ReadPlayer(const HeroAttributes* hero, const MobileController* controller,
                         const CharacterMotor* motor, const GameplayStats* stats) {
  PlayerReading r;
  r.hasMovement = controller && controller->HasMovement;
  if (hero) {
    r.defense = hero->Defense();
    r.speed = hero->Speed();
    return r;
  }
  if (!stats) return r;  // the tuning record's default standing defense
  const GameplayStats& s = *stats;
  // Dodging wins over combat, and the cover bonus is added only when neither applies.
  if (motor && motor->inDodge) {
    r.defense = s.heroDodgeDefense;
  } else if (motor && motor->inCombat) {
    r.defense = s.heroCqcDefense;
  } else {
    r.defense = s.heroBaseDefense;
    if (motor && motor->IsInCover()) r.defense += s.heroRegularCoverDefense;
  }
  return r;
}

}  // namespace lc
