#pragma once
// The match's score and clock, on the level's object "GameManager". Kills add points by the
// victim's type and rank, raised by half for a critical hit and multiplied by the combo; a stray
// shot costs points. At the match end the results panel's score counts up from 0 to the final
// score over `duration` seconds of game time and ends showing the score exactly.
//
// The match manager on the same object hands over the results panel's texts at creation
// (ResultTextTarget); scene data may also set them.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/match_text_targets.h"
#include "game/spawning/enemy_ranks.h"
#include "game/spawning/enemy_types.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameObject;
class Text;

class ScoreManager : public Behaviour, public ResultTextTarget {
 public:
  int numericScore = 0;
  float matchDuration = -1;  // seconds from start to end; -1 until the end
  float duration = 0.8f;     // seconds of game time the results panel counts up
  Ref<Text> ScoreResult;
  Ref<Text> EnemiesKilledResult;
  Ref<Text> EnemyTypeResult;  // the win or loss line
  Ref<Text> MatchTimeResult;

  // Points for one kill: the base reward of `type` (from the gun's `killReward`), half again for
  // a critical hit, times the factor of `rank`, truncated, times `comboCount`. An unresolved
  // type (`Random`) or a rank outside the five gives 0.
  static int KillScore(EnemyTypes type, EnemyRanks rank, int killReward, bool criticalHit,
                       int comboCount);
  // Adds the points for killing `target` (its EnemyAttributes say type and rank) with a gun of
  // `killReward`. A target without attributes adds nothing and is logged.
  void AddKillScore(const GameObject* target, int killReward, bool criticalHit, int comboCount);
  void SubtractScore(int value) { numericScore -= value; }
  // matchDuration = `now` (game time) - the match start.
  void CalculateMatchTime(float now);
  // Starts the results panel's count-up to `target`; it shows 0 at once.
  RoutineId CountTo(int target);
  float matchStart() const { return matchStart_; }

  void TakeResultTexts(const ResultTexts& texts) override;
  void Start() override;

  static void Reflect(TypeBuilder<ScoreManager>& t);

 private:
  static Routine CountUp(ScoreManager* self, int target);
  void ShowScore(int value);

  float matchStart_ = 0;
};

}  // namespace lc
