/*
 * Copies one grade's combat values from the tuning record into the enemy's attributes, once per
 * component. HandOver drives it: find the record, build the tables, read the own grade, then push
 * the values through the setters. Start calls it as the fallback for when nobody asked earlier. A
 * derived class supplies the grade, rank and type through the virtual calls.
 */
#include "game/spawning/enemy_base_type.h"

#include "engine/core/world.h"
#include "game/core/gameplay_stats.h"

namespace lc {

namespace {

// The arguments must follow the order of kEnemyGradeLabels, because GradeTable::at pairs label and
// value by index. The five must also share one type, or V cannot be deduced.
template <class V>
GradeTable<V> Grades(V bad, V poor, V normal, V good, V great) {
  return GradeTable<V>{{bad, poor, normal, good, great}};
}

}  // namespace

void EnemyBaseType::Start() {
  HandOver();
}

void EnemyBaseType::HandOver() {
  if (handedOver_) return;
  const GameObject* manager = World::Current().Find("GameManager");
  const GameplayStats* stats = manager ? manager->GetComponent<GameplayStats>() : nullptr;
  // Returns before the flag is set, so a later call can try again once the record exists.
  if (!stats) return;
  // Set ahead of the work, so a call that comes back in from one of the setters below returns at
  // once.
  handedOver_ = true;
  // The tables must be filled before ReadGrade looks anything up in them.
  BuildTables(*stats);
  ReadGrade(Grade());

  EnemyAttributes* attributes = GetComponent<EnemyAttributes>();
  // Without attributes the values remain readable through this component's getters, but the flag
  // is already set and the hand-over is not repeated.
  if (!attributes) return;
  // The traversal speed is not among the values passed on; it is read through GetTraversalSpeed.
  attributes->SetAccuracy(_accuracy);
  attributes->SetTopSpeed(_speed);
  attributes->SetDefense(_defense);
  attributes->SetHeadArmor(_headArmor);
  attributes->SetBodyArmor(_bodyArmor);
  attributes->SetCover(_cover);
  attributes->SetCombatSkill(_combatSkill);
  attributes->SetCounterSkill(_counterSkill);
  attributes->SetStamina(_stamina);
  attributes->SetBurstCount(_burstCount);
  attributes->SetBurstRange(_burstRange);
  // Rank and type come from their own virtual calls, so they may differ from the grade that chose
  // the numbers above.
  attributes->SetRank(RankValue());
  attributes->SetEnemyType(TypeValue());
  // Comes last, when the attributes hold their full set of values.
  attributes->MarkHandedOver();
}

// Fills all five grades although one is read here, since the tables are public members.
void EnemyBaseType::BuildTables(const GameplayStats& s) {
  accuracyDict = Grades(s.enemyBadAccuracy, s.enemyPoorAccuracy, s.enemyNormalAccuracy,
                        s.enemyGoodAccuracy, s.enemyGreatAccuracy);
  defenseDict = Grades(s.enemyBadDefense, s.enemyPoorDefense, s.enemyNormalDefense,
                       s.enemyGoodDefense, s.enemyGreatDefense);
  speedDict = Grades(s.enemyBadSpeed, s.enemyPoorSpeed, s.enemyNormalSpeed, s.enemyGoodSpeed,
                     s.enemyGreatSpeed);
  headArmorDict = Grades(s.enemyBadHeadArmor, s.enemyPoorHeadArmor, s.enemyNormalHeadArmor,
                         s.enemyGoodHeadArmor, s.enemyGreatHeadArmor);
  bodyArmorDict = Grades(s.enemyBadBodyArmor, s.enemyPoorBodyArmor, s.enemyNormalBodyArmor,
                         s.enemyGoodBodyArmor, s.enemyGreatBodyArmor);
  coverDict = Grades(s.enemyBadCoverChance, s.enemyPoorCoverChance, s.enemyNormalCoverChance,
                     s.enemyGoodCoverChance, s.enemyGreatCoverChance);
  cqcDict =
      Grades(s.enemyBadCQC, s.enemyPoorCQC, s.enemyNormalCQC, s.enemyGoodCQC, s.enemyGreatCQC);
  counterDict = Grades(s.enemyBadCounter, s.enemyPoorCounter, s.enemyNormalCounter,
                       s.enemyGoodCounter, s.enemyGreatCounter);
  traversalDict = Grades(s.enemyBadTraversal, s.enemyPoorTraversal, s.enemyNormalTraversal,
                         s.enemyGoodTraversal, s.enemyGreatTraversal);
  staminaDict = Grades(s.enemyBadStamina, s.enemyPoorStamina, s.enemyNormalStamina,
                       s.enemyGoodStamina, s.enemyGreatStamina);
  burstCountDict = Grades(s.enemyBadBurstCount, s.enemyPoorBurstCount, s.enemyNormalBurstCount,
                          s.enemyGoodBurstCount, s.enemyGreatBurstCount);
  burstRangeDict = Grades(s.enemyBadBurstRange, s.enemyPoorBurstRange, s.enemyNormalBurstRange,
                          s.enemyGoodBurstRange, s.enemyGreatBurstRange);
}

// For a Corporal the label is "NORMAL", index 2, so _accuracy becomes enemyNormalAccuracy. An
// unknown label does not throw but yields 0 for each value.
void EnemyBaseType::ReadGrade(std::string_view grade) {
  _accuracy = accuracyDict.at(grade);
  _defense = defenseDict.at(grade);
  _speed = speedDict.at(grade);
  _headArmor = headArmorDict.at(grade);
  _bodyArmor = bodyArmorDict.at(grade);
  _cover = coverDict.at(grade);
  _combatSkill = cqcDict.at(grade);
  _counterSkill = counterDict.at(grade);
  _traversalSpeed = traversalDict.at(grade);
  _stamina = staminaDict.at(grade);
  _burstCount = burstCountDict.at(grade);
  _burstRange = burstRangeDict.at(grade);
}

}  // namespace lc
