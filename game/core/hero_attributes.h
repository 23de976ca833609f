#pragma once
// The player's derived combat values, recomputed every frame from the tuning record and from what
// the character is doing: its speed (standing or running, nothing between), its defense against
// the enemies' targeting (open ground, cover, running, dodge, close quarters) and its dodge
// cooldown. The enemies' AI reads Defense and Speed each frame, the player controller TopSpeed,
// the dodge control RollingCooldown.
//
// Values are valid from the end of its first update; a reader earlier in a frame sees the
// previous frame's values.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class CharacterMotor;
class GameplayStats;
class MobileController;
class Rigidbody;

class HeroAttributes : public Behaviour {
 public:
  float Defense() const { return _defense; }
  int Armor() const { return _armor; }  // nothing raises it: 0 for the whole match
  float TopSpeed() const { return _currentTopSpeed; }
  float Speed() const { return _speed; }  // 0 or TopSpeed
  int Stamina() const { return _stamina; }
  float RollingCooldown() const { return _rollingCooldown; }  // seconds

  // Running speed when the body moves at 1 m/s or more (whole metres per second) while the pad
  // is held; otherwise 0, so a blocked or pushed character counts as standing.
  float CalculateSpeed() const;
  int CalculateStamina() const { return _currentStamina; }
  float CalculateDefense(float speed) const;
  float CalculateRollingCooldown(int stamina) const;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<HeroAttributes>& t);

 private:
  bool HasMovement() const;

  float _defense = 0;
  int _armor = 0;
  float _speed = 0;
  int _stamina = 0;
  float _rollingCooldown = 0;
  Ref<MobileController> _mobileController;
  Ref<CharacterMotor> _motor;
  float _currentTopSpeed = 0;
  int _maxStamina = 0;
  int _averageStamina = 0;  // held for the record; no formula uses it
  int _currentStamina = 0;
  Ref<GameplayStats> gameManager;
  Ref<Rigidbody> playerRigidbody;
};

}  // namespace lc
