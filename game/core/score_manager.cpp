#include "game/core/score_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/core/enemy_attributes.h"

namespace lc {
namespace {

// The gun's reward plus a bonus for the type: with a killReward of 100 a Henchman is worth 300.
// Types not listed give 0, whatever the gun.
int BaseReward(EnemyTypes type, int killReward) {
  switch (type) {
    case EnemyTypes::Thug:
      return killReward;
    case EnemyTypes::Henchman:
      return killReward + 200;
    case EnemyTypes::Bodyguard:
      return killReward + 450;
    case EnemyTypes::Officer:
      return killReward + 550;
    case EnemyTypes::Soldier:
      return killReward + 600;
    default:
      return 0;
  }
}

// The rank's factor in hundredths, so that every cell of the reward table is worked out in
// whole numbers: 650 × 1.3 is 845, where single floats make it 844.99.
int RankPercent(EnemyRanks rank) {
  switch (rank) {
    case EnemyRanks::Private:
      return 100;
    case EnemyRanks::Specialist:
      return 120;
    case EnemyRanks::Corporal:
      return 130;
    case EnemyRanks::Sergeant:
      return 135;
    case EnemyRanks::Veteran:
      return 140;
    default:
      return 0;
  }
}

// Both int limits are exact in a double, so the cast after the clamp stays in range.
int Saturate(double v) {
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(v, lo, hi));
}

}  // namespace

void ScoreManager::Reflect(TypeBuilder<ScoreManager>& t) {
  t.Field("numericScore", &ScoreManager::numericScore, "points");
  t.Field("matchDuration", &ScoreManager::matchDuration, "seconds; -1 until the match ends");
  t.Field("duration", &ScoreManager::duration, "seconds of game time the results count up");
  t.Field("ScoreResult", &ScoreManager::ScoreResult, "results panel: the score");
  t.Field("EnemiesKilledResult", &ScoreManager::EnemiesKilledResult, "results panel: kills");
  t.Field("EnemyTypeResult", &ScoreManager::EnemyTypeResult, "results panel: win or loss line");
  t.Field("MatchTimeResult", &ScoreManager::MatchTimeResult, "results panel: match time");
  t.Method("SubtractScore", &ScoreManager::SubtractScore);
}

int ScoreManager::KillScore(EnemyTypes type, EnemyRanks rank, int killReward, bool criticalHit,
                            int comboCount) {
  // Exactly: the critical half and the rank's hundredths as one fraction of whole numbers, cut
  // toward zero once (550 × 1.5 × 1.35 = 1113.75 gives 1113).
  const std::int64_t halves = criticalHit ? 3 : 2;
  const std::int64_t product =
      static_cast<std::int64_t>(BaseReward(type, killReward)) * halves * RankPercent(rank) / 200;
  // Designer values far out of range saturate instead of overflowing.
  const double points = static_cast<double>(Saturate(static_cast<double>(product))) * comboCount;
  return Saturate(points);
}

void ScoreManager::AddKillScore(const GameObject* target, int killReward, bool criticalHit,
                                int comboCount) {
  const EnemyAttributes* attributes = target ? target->GetComponent<EnemyAttributes>() : nullptr;
  if (!attributes) {
    log::Warn("ScoreManager: a kill of {} scores nothing: it has no EnemyAttributes",
              target ? target->Path() : std::string("nothing"));
    return;
  }
  const int points =
      KillScore(attributes->Type(), attributes->Rank(), killReward, criticalHit, comboCount);
  // Added in double, so a total at the int limit stays there instead of wrapping.
  numericScore = Saturate(static_cast<double>(numericScore) + points);
}

void ScoreManager::CalculateMatchTime(float now) {
  matchDuration = now - matchStart_;
}

void ScoreManager::TakeResultTexts(const ResultTexts& texts) {
  ScoreResult = texts.ScoreResult;
  EnemiesKilledResult = texts.EnemiesKilledResult;
  EnemyTypeResult = texts.EnemyTypeResult;
  MatchTimeResult = texts.MatchTimeResult;
}

void ScoreManager::Start() {
  matchStart_ = static_cast<float>(Time::time());
  matchDuration = -1;
}

RoutineId ScoreManager::CountTo(int target) {
  return StartRoutine(CountUp(this, target));
}

Routine ScoreManager::CountUp(ScoreManager* self, int target) {
  const int start = 0;
  float timer = 0;
  // A duration of 0 or less skips the loop, so nothing is divided by it and the score appears at
  // once. With target 1000 and duration 0.8, a timer of 0.2 shows 250.
  while (timer < self->duration) {
    // In double: a score near the int limits must not overflow on the way.
    const double shown = start + static_cast<double>(target - start) * timer / self->duration;
    self->ShowScore(static_cast<int>(shown));
    co_await WaitNextFrame();
    timer += Time::deltaTime();
  }
  // The count leaves numericScore alone until here; changes made to it meanwhile are replaced by
  // the target.
  self->numericScore = target;
  // The panel ends on the exact score, not on the last step below it.
  self->ShowScore(target);
}

void ScoreManager::ShowScore(int value) {
  Text* text = ScoreResult.Get();
  if (!text) return;
  const fmt::format_int digits(value);
  text->SetText(std::string_view(digits.data(), digits.size()));
}

}  // namespace lc
