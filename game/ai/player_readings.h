#pragma once
// What the enemy AI reads of the player besides the motor: the derived defense and speed (the
// player's HeroAttributes) and whether the movement pad is held (the player's controller).
// Without HeroAttributes a standing player's values are derived from the motor and the tuning
// record, so enemies still fight in a scene that lacks it.

namespace lc {

class CharacterMotor;
class GameplayStats;
class HeroAttributes;
class MobileController;

struct PlayerReading {
  float defense = 10;
  float speed = 0;
  bool hasMovement = false;
};

PlayerReading ReadPlayer(const HeroAttributes* hero, const MobileController* controller,
                         const CharacterMotor* motor, const GameplayStats* stats);

}  // namespace lc
