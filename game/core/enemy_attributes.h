#pragma once
// An enemy's rank-dependent combat values, read by the AI and the other gameplay subsystems.
// The enemy-type component on the same object hands them over once per enemy copy, on its first
// frame; a reader that comes earlier (another component's first frame in the same frame) pulls
// the handover forward, so no reader ever sees the zeros of a fresh copy while a type component
// is there to fill them.
#include "engine/core/component.h"
#include "game/spawning/enemy_ranks.h"
#include "game/spawning/enemy_types.h"

namespace lc {

template <class T>
class TypeBuilder;

// The enemy-type component's side of the handover: fills the EnemyAttributes of its object once
// (later calls do nothing).
class EnemyAttributeSource {
 public:
  virtual ~EnemyAttributeSource() = default;
  virtual void HandOver() = 0;
};

class EnemyAttributes : public Behaviour {
 public:
  float Accuracy() const { return Filled()._accuracy; }
  float TopSpeed() const { return Filled()._topSpeed; }
  float Defense() const { return Filled()._defense; }
  // Kept with the rank's other values; no hit reads them. Whether a shot kills is settled on the
  // screen before it flies, so armour never softens its damage (see CharacterHealth).
  int HeadArmor() const { return Filled()._headArmor; }
  int BodyArmor() const { return Filled()._bodyArmor; }
  int Cover() const { return Filled()._cover; }  // percent
  int CombatSkill() const { return Filled()._combatSkill; }
  int CounterSkill() const { return Filled()._counterSkill; }
  int Stamina() const { return Filled()._stamina; }
  int BurstCount() const { return Filled()._burstCount; }
  int BurstRange() const { return Filled()._burstRange; }
  EnemyRanks Rank() const { return Filled()._rank; }
  EnemyTypes Type() const { return Filled()._type; }

  void SetAccuracy(float v) { _accuracy = v; }
  // Also the speed of the character motor on the same object (and so of its navigation agent).
  void SetTopSpeed(float v);
  void SetDefense(float v) { _defense = v; }
  void SetHeadArmor(int v) { _headArmor = v; }
  void SetBodyArmor(int v) { _bodyArmor = v; }
  void SetCover(int v) { _cover = v; }
  void SetCombatSkill(int v) { _combatSkill = v; }
  void SetCounterSkill(int v) { _counterSkill = v; }
  void SetStamina(int v) { _stamina = v; }
  void SetBurstCount(int v) { _burstCount = v; }
  void SetBurstRange(int v) { _burstRange = v; }
  void SetRank(EnemyRanks v) { _rank = v; }
  void SetEnemyType(EnemyTypes v) { _type = v; }

  // The type component calls this when it has handed its values over.
  void MarkHandedOver() { handedOver_ = true; }

  static void Reflect(TypeBuilder<EnemyAttributes>& t);

 private:
  // This record after the type component's handover, pulled forward when it has not run yet.
  const EnemyAttributes& Filled() const;

  float _accuracy = 0;
  float _topSpeed = 0;
  float _defense = 0;
  int _headArmor = 0;
  int _bodyArmor = 0;
  int _cover = 0;
  int _combatSkill = 0;
  int _counterSkill = 0;
  int _stamina = 0;
  int _burstCount = 0;
  int _burstRange = 0;

 protected:
  EnemyRanks _rank = EnemyRanks::Private;
  EnemyTypes _type = EnemyTypes::Thug;

 private:
  bool handedOver_ = false;
};

}  // namespace lc
