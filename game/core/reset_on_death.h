#pragma once
// The match end, on the player's character. It runs once per match: when the player dies (the
// "OnDead" message; always a loss) or when the spawner declares the kill-all win
// (FinishGame(true)). It stops every enemy, puts up the results panel with its title, the win
// line or who killed the player with what, the match time and the kill count, hides the HUD
// controls, reports the score to the leaderboard, the social log and analytics ("game_score"),
// and starts the score's count-up on the panel. The time scale is left as it is.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/motor/motor_hooks.h"
#include "game/spawning/enemy_types.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameObject;
class ScoreManager;

// What the match end reads of the level's spawner (on "GameManager"). The spawner implements
// it; without one the panel shows 0 kills and analytics a "RANDOM" enemy type.
class MatchEndSpawner {
 public:
  virtual ~MatchEndSpawner() = default;
  // Enemies killed in this match (the spawner's numberOfKills).
  virtual float KillCount() const = 0;
  // The level's enemy type as resolved at the spawner's first frame (its levelEnemyType).
  virtual EnemyTypes LevelEnemyType() const = 0;
};

class ResetOnDeath : public Behaviour, public MotorMatchEnd {
 public:
  // The enemy whose shot killed the player; recorded by the player's health with the lethal hit.
  Ref<GameObject> killer;

  // Ends the match; `alive` true is the kill-all win. Later calls in the same match do nothing.
  void FinishGame(bool alive);
  bool finished() const { return finished_; }
  bool won() const { return won_; }  // the match finished with the kill-all win

  void RecordKiller(GameObject* attacker) override { killer.Set(attacker); }
  void OnDead() { FinishGame(false); }
  void Start() override;

  static void Reflect(TypeBuilder<ResetOnDeath>& t);

 private:
  void FindReferences();
  // Fills the results panel's title and line.
  void ShowOutcome(bool win);
  void DismissHudElements();
  void submitScore(int score, std::string_view matchTime, std::string_view enemiesKilled);
  void StopEnemies();

  Ref<GameObject> gameOverPanel;
  Ref<GameObject> gameManager;
  Ref<ScoreManager> scoreScript;
  Ref<GameObject> analyticsManager;
  bool finished_ = false;
  bool won_ = false;
};

}  // namespace lc
