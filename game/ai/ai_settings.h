/*
 * Holds plain data: a state enum with its text names, one frame's view of the fight, and a set of
 * tuning records. Each record gives its defaults in the member initializers and lists its members
 * in a static Fields(), which pairs a text name with a member pointer. Generic record code can
 * then walk a record without knowing its type. AISituation has no such list, because it is working
 * state and not tuning. A new tuning member needs both a default and an entry in Fields().
 */
#pragma once
// The enemy AI's movement state, its per-frame picture of the fight and the designer's settings
// records. Only a few settings fields drive behaviour (CanFire, OnlyFireWhenSeen, WeaponToUse,
// ReloadFraction); the rest are carried so enemy templates keep their tuning.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

// A forward declaration is enough, since covers appear here only inside Ref.
class Cover;

// The values run from 0 without gaps, in the same order as the names below. A new state has to be
// added to both at the same position.
enum class AIState : std::int32_t { none = 0, wait = 1, fight = 2, approach = 3 };

template <>
struct EnumNames<AIState> {
  // The position in the array matches the enum value: names[2] is "fight", and AIState::fight is
  // 2. The array size has to grow with the enum.
  static constexpr std::array<std::string_view, 4> names{"none", "wait", "fight", "approach"};
};

// Rebuilt every frame from the previous one.
struct AISituation {
  Vec3 EnemyPosition{0};  // the player's position: the enemy's enemy
  bool IsEnemyInCover = false;
  Ref<lc::Cover> TargetCover;
  Vec3 TargetPosition{0};
  Vec3 CurrentPosition{0};
  Ref<lc::Cover> CurrentCover;
  bool IsNewCover = false;
  bool IsTargetCoverGood = false;
  bool IsGunReady = false;
  bool CanSeeFromCurrentPosition = false;
  float timeOfLastSighting = 0;
  float timeSinceLastSighting = 0;
};

// Two separate pairs of limits, 0 to 1 and 3 to 20 by default. Nothing here checks that a minimum
// stays below its maximum, so the data has to keep that order.
struct DistanceRange {
  float Min = 0;
  float Max = 1;
  float MinDistance = 3;
  float MaxDistance = 20;
  // The text names are independent of the C++ names: renaming a member does not change its text
  // name, and changing the text changes what the record code sees. The other records follow the
  // same pattern.
  static void Fields(RecordFields<DistanceRange>& f) {
    f.Field("Min", &DistanceRange::Min)
        .Field("Max", &DistanceRange::Max)
        .Field("MinDistance", &DistanceRange::MinDistance)
        .Field("MaxDistance", &DistanceRange::MaxDistance);
  }
};

// All switches start on except OnlyFireWhenSeen, so a record left at its defaults allows firing
// and does not tie it to seeing the player.
struct AIBehaviourSettings {
  bool IsApproachingUsingCovers = true;
  bool IsFightingUsingCovers = true;
  bool IsRetreatingUsingCovers = true;
  bool CanFire = true;
  bool OnlyFireWhenSeen = false;  // the spawner sets it from the weapon
  static void Fields(RecordFields<AIBehaviourSettings>& f) {
    f.Field("IsApproachingUsingCovers", &AIBehaviourSettings::IsApproachingUsingCovers)
        .Field("IsFightingUsingCovers", &AIBehaviourSettings::IsFightingUsingCovers)
        .Field("IsRetreatingUsingCovers", &AIBehaviourSettings::IsRetreatingUsingCovers)
        .Field("CanFire", &AIBehaviourSettings::CanFire)
        .Field("OnlyFireWhenSeen", &AIBehaviourSettings::OnlyFireWhenSeen);
  }
};

struct AIFightingSettings {
  float MinHealth = 40;
  // For a 30-round clip, 0.3 puts the limit at about 9 rounds: with 5 left the gun does not count
  // as ready, with 15 it does.
  float ReloadFraction = 0.3f;  // share of the clip below which the gun does not count as ready
  float ReactionTime = 0.3f;
  int WeaponToUse = 2;  // the spawner sets it
  // A nested record with its own Fields(), so a member added to DistanceRange is listed there and
  // not here. It starts from the defaults of DistanceRange.
  DistanceRange TargetRadius;
  static void Fields(RecordFields<AIFightingSettings>& f) {
    f.Field("MinHealth", &AIFightingSettings::MinHealth)
        .Field("ReloadFraction", &AIFightingSettings::ReloadFraction)
        .Field("ReactionTime", &AIFightingSettings::ReactionTime)
        .Field("WeaponToUse", &AIFightingSettings::WeaponToUse)
        .Field("TargetRadius", &AIFightingSettings::TargetRadius);
  }
};

// Each distance is an independent number, and no order between them is enforced. By default
// MinEnemy (3) lies below MinFriend (4), and MinRetreat (40) lies far beyond MaxApproach (12).
struct AICharacterDistanceSettings {
  float MinRetreat = 40;
  float MinPassing = 6;
  float MinFriend = 4;
  float MaxWalkingFight = 6;
  float MaxApproach = 12;
  float MinEnemy = 3;
  static void Fields(RecordFields<AICharacterDistanceSettings>& f) {
    f.Field("MinRetreat", &AICharacterDistanceSettings::MinRetreat)
        .Field("MinPassing", &AICharacterDistanceSettings::MinPassing)
        .Field("MinFriend", &AICharacterDistanceSettings::MinFriend)
        .Field("MaxWalkingFight", &AICharacterDistanceSettings::MaxWalkingFight)
        .Field("MaxApproach", &AICharacterDistanceSettings::MaxApproach)
        .Field("MinEnemy", &AICharacterDistanceSettings::MinEnemy);
  }
};

// By default the switch distances, 4 to 30, fit inside MaxDistance (50), and the low angle limit
// (60) is wider than the tall one (40). The record itself does not enforce either relation.
struct AICoverSettings {
  float MinCoverToEnemyDistance = 6;
  float MaxDistance = 50;
  float MaxSwitchDistance = 30;
  float MinSwitchDistance = 4;
  float MaxLowAngle = 60;
  float MaxTallAngle = 40;
  static void Fields(RecordFields<AICoverSettings>& f) {
    f.Field("MinCoverToEnemyDistance", &AICoverSettings::MinCoverToEnemyDistance)
        .Field("MaxDistance", &AICoverSettings::MaxDistance)
        .Field("MaxSwitchDistance", &AICoverSettings::MaxSwitchDistance)
        .Field("MinSwitchDistance", &AICoverSettings::MinSwitchDistance)
        .Field("MaxLowAngle", &AICoverSettings::MaxLowAngle)
        .Field("MaxTallAngle", &AICoverSettings::MaxTallAngle);
  }
};

// The default distances are nested: notice at 6, communication at 12, sight at 20. Changing one
// does not move the others.
struct AIViewSettings {
  float FieldOfView = 160;
  float SightDistance = 20;
  float NoticeDistance = 6;
  float CommunicationDistance = 12;
  static void Fields(RecordFields<AIViewSettings>& f) {
    f.Field("FieldOfView", &AIViewSettings::FieldOfView)
        .Field("SightDistance", &AIViewSettings::SightDistance)
        .Field("NoticeDistance", &AIViewSettings::NoticeDistance)
        .Field("CommunicationDistance", &AIViewSettings::CommunicationDistance);
  }
};

// Shares no base with AICoverBurstSettings. Wait and Duration exist in both with different
// defaults, so a change to one record leaves the other alone.
struct AIBurstSettings {
  float Wait = 0.25f;
  float Duration = 1;
  static void Fields(RecordFields<AIBurstSettings>& f) {
    f.Field("Wait", &AIBurstSettings::Wait).Field("Duration", &AIBurstSettings::Duration);
  }
};

// Count is a whole number while the other members are floats. IntroDuration, Duration and
// OutroDuration add up to 1.6 by default.
struct AICoverBurstSettings {
  int Count = 2;
  float Wait = 1.2f;
  float Duration = 0.9f;
  float IntroDuration = 0.35f;
  float OutroDuration = 0.35f;
  static void Fields(RecordFields<AICoverBurstSettings>& f) {
    f.Field("Count", &AICoverBurstSettings::Count)
        .Field("Wait", &AICoverBurstSettings::Wait)
        .Field("Duration", &AICoverBurstSettings::Duration)
        .Field("IntroDuration", &AICoverBurstSettings::IntroDuration)
        .Field("OutroDuration", &AICoverBurstSettings::OutroDuration);
  }
};

}  // namespace lc
