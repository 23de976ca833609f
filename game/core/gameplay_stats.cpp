/*
 * Hands the match's starting numbers from the GameMode selection to the level's tuning record, and
 * registers the record's fields with their names and descriptions. Start() overwrites three
 * fields; the others keep their scene values or defaults. HeroAttributes finds this component on
 * "GameManager" and builds the player's speed, defense and dodge cooldown from it. It copies speed
 * and stamina once at its own start but reads the defense and cooldown terms on each update, so
 * edits to a running match reach only the latter.
 */
#include "game/core/gameplay_stats.h"

#include "engine/core/type_builder.h"
#include "game/core/game_mode.h"

namespace lc {

// Whatever the scene sets for these three fields is lost here, so code that needs the match's
// numbers must read them after this has run. It also depends on GameMode having built its
// selection already. Kill all on Normal gives level 60, 6 enemies at once and 75 in all.
void GameplayStats::Start() {
  const GameMode& mode = GameMode::Instance();
  heroLevel = static_cast<float>(mode.startPlayerLevel);
  maxEnemiesSpawned = mode.startEnemyCount;
  // In survival this is -1, which replaces the default of 150; a reader must take it as "no fixed
  // number", not as a count.
  totalEnemyCount = mode.enemyCount;
}

// The five tier fields of one enemy attribute, named enemy<Tier><attribute>.
#define LC_TIERS(attribute, doc)                                                              \
  t.Field("enemyBad" #attribute, &GameplayStats::enemyBad##attribute, doc ", Bad tier")       \
      .Field("enemyPoor" #attribute, &GameplayStats::enemyPoor##attribute, doc ", Poor tier") \
      .Field("enemyNormal" #attribute, &GameplayStats::enemyNormal##attribute,                \
             doc ", Normal tier")                                                             \
      .Field("enemyGood" #attribute, &GameplayStats::enemyGood##attribute, doc ", Good tier") \
      .Field("enemyGreat" #attribute, &GameplayStats::enemyGreat##attribute, doc ", Great tier")

// The registered names are plain strings, so renaming a member does not rename its entry here.
// Only the tier macro builds both from the same token.
void GameplayStats::Reflect(TypeBuilder<GameplayStats>& t) {
  using S = GameplayStats;
  // Camera (the follow camera reads these when it starts).
  t.Field("portraitCameraOffset", &S::portraitCameraOffset,
          "camera offset from the player, portrait");
  t.Field("landscapeCameraOffset", &S::landscapeCameraOffset,
          "camera offset from the player, landscape");
  t.Field("portraitRotation", &S::portraitRotation, "degrees; portrait, InvertedHUD 1");
  t.Field("portraitInvertedRotation", &S::portraitInvertedRotation,
          "degrees; portrait, InvertedHUD 0");
  // The landscape pair, -9.25 and 10.25 by default, is not a mirror image as the portrait pair is,
  // so neither value can be derived from the other.
  t.Field("landscapeRotation", &S::landscapeRotation, "degrees; landscape, InvertedHUD 1");
  t.Field("landscapeInvertedRotation", &S::landscapeInvertedRotation,
          "degrees; landscape, InvertedHUD 0");
  t.Field("cameraOffsetSpeed", &S::cameraOffsetSpeed, "camera follow speed");
  t.Field("cameraFOV", &S::cameraFOV, "field of view, degrees, > 0");
  t.Field("cameraMotorPivotSpeed", &S::cameraMotorPivotSpeed, "camera pivot speed");
  // Character shape.
  t.Field("characterHeight", &S::characterHeight, "capsule height, units");
  t.Field("characterRadius", &S::characterRadius, "capsule radius, units");
  // By default the centre is half the height, so the capsule spans 0 to 2; a change of height
  // calls for a matching centre.
  t.Field("characterCenter", &S::characterCenter, "capsule centre height, units");
  // Player.
  t.Field("heroLevel", &S::heroLevel, "starting level 1..100; replaced at start by the mode's");
  t.Field("heroMaxHealth", &S::heroMaxHealth, "player's maximum health");
  t.Field("heroHealth", &S::heroHealth, "player's starting health");
  t.Field("heroRegeneration", &S::heroRegeneration, "health regained per second");
  // Divides the running speed in HeroAttributes::CalculateDefense(), which is why it must not be
  // 0. It does not set how fast the player runs.
  t.Field("heroTopSpeed", &S::heroTopSpeed, "reference speed, units/s, > 0");
  t.Field("heroAverageTopSpeed", &S::heroAverageTopSpeed, "units/s (unused)");
  // Copied once into HeroAttributes and the character motor when the hero starts.
  t.Field("heroCurrentTopSpeed", &S::heroCurrentTopSpeed, "running speed, units/s");
  // Divisor of the stamina term in the dodge cooldown. At 0 or less, HeroAttributes logs an error
  // and drops that term.
  t.Field("heroMaxStamina", &S::heroMaxStamina, "stamina points");
  t.Field("heroAverageStamina", &S::heroAverageStamina, "stamina points");
  // The higher its share of heroMaxStamina, the shorter the dodge cooldown; a full share takes off
  // 6 seconds.
  t.Field("heroCurrentStamina", &S::heroCurrentStamina, "stamina points");
  t.Field("heroMaxDefense", &S::heroMaxDefense, "defense points (unused)");
  // Scaled by running speed over heroTopSpeed, so the defaults of 4 and 8 grant half of it, 43.5.
  t.Field("heroMaxMovementDefense", &S::heroMaxMovementDefense, "defense added at full speed");
  t.Field("heroSlowestTraversalTime", &S::heroSlowestTraversalTime, "seconds (unused)");
  t.Field("heroMinSpeed4Traversal", &S::heroMinSpeed4Traversal, "units/s (unused)");
  t.Field("heroBaseDefense", &S::heroBaseDefense, "defense standing in the open");
  t.Field("heroTallCoverDefense", &S::heroTallCoverDefense, "defense points (unused)");
  // Added on top of heroBaseDefense, and it can combine with the movement term.
  t.Field("heroRegularCoverDefense", &S::heroRegularCoverDefense, "defense added in cover");
  t.Field("heroDodgeDuration", &S::heroDodgeDuration, "seconds of dodge slow motion");
  // Replaces the whole defense sum instead of adding to it, and takes precedence over
  // heroCqcDefense.
  t.Field("heroDodgeDefense", &S::heroDodgeDefense, "defense during a dodge");
  t.Field("heroDodgeTimeScale", &S::heroDodgeTimeScale, "time scale during a dodge, 0..1");
  // HeroAttributes adds a fixed 0.6 seconds to this and then subtracts the stamina term.
  t.Field("heroBaseDodgeCooldown", &S::heroBaseDodgeCooldown,
          "base of the dodge cooldown, seconds");
  t.Field("heroCqcDefense", &S::heroCqcDefense, "defense during close quarters");
  t.Field("heroFirePrecision", &S::heroFirePrecision, "player controller fire precision");
  t.Field("heroPostFireDelay", &S::heroPostFireDelay, "seconds after a shot");
  t.Field("heroKillsToLevelUp", &S::heroKillsToLevelUp, "kills per level gained, > 0");
  // Enemy AI.
  t.Field("aiTallCoverAimOffset", &S::aiTallCoverAimOffset, "units (unused)");
  t.Field("aiReactionTime", &S::aiReactionTime, "seconds (unused)");
  t.Field("aiProgressDecayRate", &S::aiProgressDecayRate, "meter points lost per second");
  t.Field("aiProgressOffscrenDecayModifier", &S::aiProgressOffscrenDecayModifier,
          "decay factor for far-zone weapons");
  t.Field("aiMaxFireArch", &S::aiMaxFireArch, "aim turned away at an empty meter, degrees");
  t.Field("aiOffscreenAccuracyPenalty", &S::aiOffscreenAccuracyPenalty,
          "accuracy factor of an unseen far-zone enemy");
  t.Field("aiIncreasePerMinute", &S::aiIncreasePerMinute,
          "enemies added to the maximum per minute");
  t.Field("aiStrayShotWarningPercentage", &S::aiStrayShotWarningPercentage,
          "meter level flagging a stray shot, 0..100");
  // Enemy health.
  t.Field("enemyMaxHealth", &S::enemyMaxHealth, "enemy maximum health");
  t.Field("enemyHealth", &S::enemyHealth, "enemy starting health");
  t.Field("enemyRegeneration", &S::enemyRegeneration, "enemy health regained per second");
  // Enemy attributes by tier.
  LC_TIERS(Accuracy, "accuracy");
  // Each use expands to five chained Field calls, here enemyBadDefense to enemyGreatDefense, so
  // all five members must exist under exactly these names or the build fails. The macro has no
  // closing semicolon; the one written here ends the chain.
  LC_TIERS(Defense, "defense");
  LC_TIERS(Speed, "top speed, units/s");
  LC_TIERS(HeadArmor, "head armor");
  LC_TIERS(BodyArmor, "body armor");
  LC_TIERS(CoverChance, "cover chance, percent");
  // The defaults fall from 8 to 6 as the tier rises, so a better enemy fires shorter bursts.
  LC_TIERS(BurstCount, "shots per burst");
  // This falls with the tier too, from 4 to 2.
  LC_TIERS(BurstRange, "burst spread");
  LC_TIERS(CQC, "close-quarters combat skill");
  LC_TIERS(Counter, "close-quarters counter skill");
  LC_TIERS(Traversal, "traversal speed factor");
  LC_TIERS(Stamina, "stamina points");
  // Enemy positioning and rest.
  t.Field("enemyMinPositionDistance", &S::enemyMinPositionDistance,
          "nearest fighting spot to the player, units");
  t.Field("enemyMaxPositionDistance", &S::enemyMaxPositionDistance,
          "farthest before the elliptical stretch, units");
  // Comes on top of enemyMaxPositionDistance: 3.3 + 1.3 gives 4.6 units with the defaults.
  t.Field("enemyMaxEllipticalDistance", &S::enemyMaxEllipticalDistance,
          "extra along the screen's long axis, units");
  t.Field("enemyAvgMinRestTime", &S::enemyAvgMinRestTime, "open-ground rest, lower bound, s");
  t.Field("enemyAvgMinCoverRestTime", &S::enemyAvgMinCoverRestTime, "cover rest, lower bound, s");
  t.Field("enemyAvgMaxRestTime", &S::enemyAvgMaxRestTime, "open-ground rest, upper bound, s");
  t.Field("enemyAvgMaxCoverRestTime", &S::enemyAvgMaxCoverRestTime, "cover rest, upper bound, s");
  t.Field("enemyAvgTimeStep", &S::enemyAvgTimeStep,
          "seconds off the rest bounds per stamina point");
  t.Field("bulletDamage", &S::bulletDamage, "damage (unused)");
  // Player aiming and movement input.
  t.Field("criticalHitRadius", &S::criticalHitRadius, "tap radius for a critical hit, pixels");
  t.Field("normalHitRadius", &S::normalHitRadius, "tap radius for a normal hit, pixels");
  // A factor, not an amount to subtract: at 0.7 a normal radius of 60 pixels becomes 42.
  t.Field("playerAccuracyMovementPenalty", &S::playerAccuracyMovementPenalty,
          "hit radius factor while moving");
  t.Field("strayShotRadiusModifier", &S::strayShotRadiusModifier, "stray-shot radius term, pixels");
  t.Field("movementInputDelay", &S::movementInputDelay, "movement pad input delay, s");
  t.Field("movementMaxMovementPreservationTime", &S::movementMaxMovementPreservationTime,
          "movement pad preservation time, s");
  // Enemy fight tactic.
  t.Field("minAngleOffset", &S::minAngleOffset, "smallest turn of a new fighting spot, degrees");
  t.Field("positionAngleOffset", &S::positionAngleOffset, "largest turn before the bonus, degrees");
  // Only full tens count. With the default tiers just Great, at stamina 10, earns the bonus, and
  // its largest turn becomes 70 + 50 = 120 degrees; Good, at 8, stays at 70.
  t.Field("RankAngleBonus", &S::RankAngleBonus, "degrees added per full 10 stamina");
  // Projectiles, effects and enemy population.
  t.Field("projectileSpeed", &S::projectileSpeed, "units per second");
  t.Field("projectileMinEffectiveDistance", &S::projectileMinEffectiveDistance, "units (unused)");
  t.Field("bulletImpactDissipateTime", &S::bulletImpactDissipateTime,
          "seconds before an impact effect is pooled");
  t.Field("hitEffectDissipateTime", &S::hitEffectDissipateTime,
          "seconds before a blood effect is pooled");
  t.Field("totalEnemyCount", &S::totalEnemyCount,
          "kill-all enemies; replaced at start by the mode's");
  t.Field("maxEnemiesSpawned", &S::maxEnemiesSpawned,
          "enemies at once at the start; replaced at start by the mode's");
  // The default of 20 lies well above the largest starting count in the mode table, 7, which
  // leaves room for growth.
  t.Field("absoluteMaxEnemies", &S::absoluteMaxEnemies, "cap on enemies at once; enemy pool size");
  t.Field("enemyTimeToDecay", &S::enemyTimeToDecay, "seconds a dead enemy stays");
}

#undef LC_TIERS

}  // namespace lc
