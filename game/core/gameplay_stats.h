#pragma once
// The designer's tuning record of a level, on its object "GameManager": camera, character shape,
// player, enemy AI, enemy ranks by tier, aiming and the enemy population. A fresh component holds
// the defaults below; the level's values are designer settings of its scene. On its first frame
// it takes the match's starting numbers from the GameMode selection, once: a later rebuild of the
// selection does not reach a running match.
//
// Tiered enemy attributes come in groups of five, Bad, Poor, Normal, Good, Great; an enemy
// receives the value of its tier.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace lc {

template <class T>
class TypeBuilder;

class GameplayStats : public Behaviour {
 public:
  // ---- camera
  Vec3 portraitCameraOffset{-6, 16, -6};
  Vec3 landscapeCameraOffset{-4, 10, -4};
  float portraitRotation = 4.45f;
  float portraitInvertedRotation = -4.45f;
  float landscapeRotation = -9.25f;
  float landscapeInvertedRotation = 10.25f;
  float cameraOffsetSpeed = 2;
  float cameraFOV = 45;
  float cameraMotorPivotSpeed = 1;

  // ---- character shape (capsule of every character motor)
  float characterHeight = 2;
  float characterRadius = 0.3f;
  float characterCenter = 1;

  // ---- player
  float heroLevel = 1;
  float heroMaxHealth = 1;
  float heroHealth = 1;
  float heroRegeneration = 0;
  float heroTopSpeed = 8;
  float heroAverageTopSpeed = 4;
  float heroCurrentTopSpeed = 4;
  int heroMaxStamina = 10;
  int heroAverageStamina = 5;
  int heroCurrentStamina = 7;
  float heroMaxDefense = 100;
  float heroMaxMovementDefense = 87;
  float heroSlowestTraversalTime = 2.5f;
  float heroMinSpeed4Traversal = 0.1875f;
  float heroBaseDefense = 10;
  float heroTallCoverDefense = 50;
  float heroRegularCoverDefense = 10;
  float heroDodgeDuration = 4;
  float heroDodgeDefense = 10000;
  float heroDodgeTimeScale = 0.5f;
  float heroBaseDodgeCooldown = 20;
  float heroCqcDefense = 10000;
  float heroFirePrecision = 25;
  float heroPostFireDelay = 0.5f;
  float heroKillsToLevelUp = 10;

  // ---- enemy AI
  float aiTallCoverAimOffset = 0.25f;
  float aiReactionTime = 0;
  float aiProgressDecayRate = 3;
  float aiProgressOffscrenDecayModifier = 10;
  float aiMaxFireArch = 30;
  float aiOffscreenAccuracyPenalty = 1;
  float aiIncreasePerMinute = 3;
  float aiStrayShotWarningPercentage = 75;

  // ---- enemy health
  float enemyMaxHealth = 1;
  float enemyHealth = 1;
  float enemyRegeneration = 0;

  // ---- enemy attributes by tier
  float enemyBadAccuracy = 33.3f;
  float enemyPoorAccuracy = 41.5f;
  float enemyNormalAccuracy = 50;
  float enemyGoodAccuracy = 58.5f;
  float enemyGreatAccuracy = 66.6f;
  float enemyBadDefense = 5;
  float enemyPoorDefense = 10;
  float enemyNormalDefense = 15;
  float enemyGoodDefense = 20;
  float enemyGreatDefense = 25;
  float enemyBadSpeed = 2;
  float enemyPoorSpeed = 3;
  float enemyNormalSpeed = 4;
  float enemyGoodSpeed = 5;
  float enemyGreatSpeed = 6;
  int enemyBadHeadArmor = 0;
  int enemyPoorHeadArmor = 0;
  int enemyNormalHeadArmor = 1;
  int enemyGoodHeadArmor = 1;
  int enemyGreatHeadArmor = 2;
  int enemyBadBodyArmor = 0;
  int enemyPoorBodyArmor = 1;
  int enemyNormalBodyArmor = 1;
  int enemyGoodBodyArmor = 2;
  int enemyGreatBodyArmor = 2;
  int enemyBadCoverChance = 20;
  int enemyPoorCoverChance = 30;
  int enemyNormalCoverChance = 50;
  int enemyGoodCoverChance = 70;
  int enemyGreatCoverChance = 80;
  int enemyBadBurstCount = 8;
  int enemyPoorBurstCount = 8;
  int enemyNormalBurstCount = 7;
  int enemyGoodBurstCount = 7;
  int enemyGreatBurstCount = 6;
  int enemyBadBurstRange = 4;
  int enemyPoorBurstRange = 4;
  int enemyNormalBurstRange = 3;
  int enemyGoodBurstRange = 3;
  int enemyGreatBurstRange = 2;
  int enemyBadCQC = 2;
  int enemyPoorCQC = 3;
  int enemyNormalCQC = 3;
  int enemyGoodCQC = 4;
  int enemyGreatCQC = 5;
  int enemyBadCounter = 2;
  int enemyPoorCounter = 4;
  int enemyNormalCounter = 5;
  int enemyGoodCounter = 6;
  int enemyGreatCounter = 8;
  float enemyBadTraversal = 0.65f;
  float enemyPoorTraversal = 0.7f;
  float enemyNormalTraversal = 0.73f;
  float enemyGoodTraversal = 0.75f;
  float enemyGreatTraversal = 0.8f;
  int enemyBadStamina = 2;
  int enemyPoorStamina = 4;
  int enemyNormalStamina = 6;
  int enemyGoodStamina = 8;
  int enemyGreatStamina = 10;

  // ---- enemy positioning and rest
  float enemyMinPositionDistance = 1.1f;
  float enemyMaxPositionDistance = 3.3f;
  float enemyMaxEllipticalDistance = 1.3f;
  float enemyAvgMinRestTime = 1;
  float enemyAvgMinCoverRestTime = 2.5f;
  float enemyAvgMaxRestTime = 3;
  float enemyAvgMaxCoverRestTime = 4;
  float enemyAvgTimeStep = 0.05f;
  float bulletDamage = 5;

  // ---- player aiming and movement input
  float criticalHitRadius = 30;
  float normalHitRadius = 60;
  float playerAccuracyMovementPenalty = 0.7f;
  float strayShotRadiusModifier = 60;
  float movementInputDelay = 0.2f;
  float movementMaxMovementPreservationTime = 2.5f;

  // ---- enemy fight tactic
  float minAngleOffset = 30;
  float positionAngleOffset = 70;
  float RankAngleBonus = 50;

  // ---- projectiles, effects and enemy population
  float projectileSpeed = 100;
  float projectileMinEffectiveDistance = 1;
  float bulletImpactDissipateTime = 0.85f;
  float hitEffectDissipateTime = 0.85f;
  int totalEnemyCount = 150;
  float maxEnemiesSpawned = 1;
  int absoluteMaxEnemies = 20;
  float enemyTimeToDecay = 3;

  // Copies startPlayerLevel, startEnemyCount and enemyCount of the GameMode selection.
  void Start() override;

  static void Reflect(TypeBuilder<GameplayStats>& t);
};

}  // namespace lc
