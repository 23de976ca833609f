#pragma once
// The common base of the enemy-type components. On the first frame of its enemy copy (or
// earlier, when the copy's EnemyAttributes is read first) it reads the tuning record's values of
// every grade, keeps those of its own grade and hands them to the EnemyAttributes of the same
// object. That happens once: a pooled enemy spawned again keeps its values, whatever the tuning
// record says by then.
#include <string_view>

#include "engine/core/component.h"
#include "game/core/enemy_attributes.h"
#include "game/spawning/enemy_grades.h"
#include "game/spawning/enemy_ranks.h"
#include "game/spawning/enemy_types.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameplayStats;

class EnemyBaseType : public Behaviour, public EnemyAttributeSource {
 public:
  // Grade label -> value, one table per combat value, filled from the tuning record.
  GradeTable<float> accuracyDict;
  GradeTable<float> defenseDict;
  GradeTable<float> speedDict;
  GradeTable<int> headArmorDict;
  GradeTable<int> bodyArmorDict;
  GradeTable<int> coverDict;
  GradeTable<int> cqcDict;
  GradeTable<int> counterDict;
  GradeTable<float> traversalDict;
  GradeTable<int> staminaDict;
  GradeTable<int> burstCountDict;
  GradeTable<int> burstRangeDict;

  float GetAccuracy() const { return _accuracy; }
  float GetDefense() const { return _defense; }
  float GetSpeed() const { return _speed; }
  int GetHeadArmor() const { return _headArmor; }
  int GetBodyArmor() const { return _bodyArmor; }
  int GetCover() const { return _cover; }
  int GetCombatSkill() const { return _combatSkill; }
  int GetCounterSkill() const { return _counterSkill; }
  float GetTraversalSpeed() const { return _traversalSpeed; }
  int GetStamina() const { return _stamina; }
  int GetBurstCount() const { return _burstCount; }
  int GetBurstRange() const { return _burstRange; }

  // The grade this component reads, and the rank and type it gives the enemy.
  virtual std::string_view Grade() const = 0;
  virtual EnemyRanks RankValue() const = 0;
  virtual EnemyTypes TypeValue() const = 0;

  void Start() override;
  // Runs the first-frame work now unless it already ran; without a tuning record it waits.
  void HandOver() override;

 private:
  void BuildTables(const GameplayStats& stats);
  void ReadGrade(std::string_view grade);

  bool handedOver_ = false;
  float _accuracy = 0;
  float _defense = 0;
  float _speed = 0;
  int _headArmor = 0;
  int _bodyArmor = 0;
  int _cover = 0;
  int _combatSkill = 0;
  int _counterSkill = 0;
  float _traversalSpeed = 0;
  int _stamina = 0;
  int _burstCount = 0;
  int _burstRange = 0;
};

}  // namespace lc
