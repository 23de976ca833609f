#pragma once
// A close-quarters encounter, on the object named "CQC" of the match HUD. StartCQC slows the
// world to kEncounterTimeScale, hides the match HUD, starts the countdown from the enemy's
// counter skill and builds the touch puzzle with the enemy's combat skill. EndCQC (the puzzle
// solved, the countdown run out, or the quit button) brings the world back to full speed and
// deals the enemy a blow: a solved puzzle scores a critical kill and raises the combo; a failed
// one fires the player's gun once, spends a round and restarts the combo at 1.
//
// An encounter ends once: a second EndCQC before the next StartCQC does nothing, so its kill is
// scored once. A pause during an encounter holds it (time scale 0); when the pause ends the
// encounter takes back its own time scale and hides the HUD controls again. The pause button
// is not among the hidden objects, so a player can pause an encounter.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/match_resume_listener.h"
#include "game/cqc/fight_sequences.h"

namespace lc {

template <class T>
class TypeBuilder;
class CQCTime;
class GameManager;
class GameObject;
class ScoreManager;
class TouchCQC;

class CQCControl : public Behaviour, public MatchResumeListener {
 public:
  static constexpr float kEncounterTimeScale = 0.01f;

  // ---- designer settings
  Ref<GameObject> panel;
  Ref<CQCTime> cqcTime;
  Ref<TouchCQC> cqcPlayArea;
  std::vector<Ref<GameObject>> normalGameplayObjects;  // hidden during an encounter
  std::vector<FightSequences> fightSequences;

  // ---- the running encounter
  Ref<GameObject> currentEnemy;
  Ref<GameObject> currentPlayer;
  Ref<ScoreManager> _scoreManager;  // of "GameManager", on the first frame
  Ref<GameManager> gameManager;     // of "GameManager", on the first frame

  void StartCQC(GameObject& player, GameObject& enemy);
  void EndCQC(bool success);
  void EndCQCUnsuccessfully() { EndCQC(false); }
  bool running() const { return running_; }
  // The game is paused (time scale 0, or the match's pause or quick-start panel holds it): the
  // encounter waits, its countdown and its puzzle included.
  bool Paused() const;
  // The fight sequence the running (or last) encounter shows; -1 without sequences.
  int sequenceIndex() const { return sequenceIndex_; }

  void OnMatchResumed() override;

  void Awake() override;
  void Start() override;

  static void Reflect(TypeBuilder<CQCControl>& t);

 private:
  // Hides the HUD objects that are shown; the restore shows again only those it hid (the
  // enemies-left counter, say, stays hidden in a match that never shows it).
  void HideNormalGameplay();
  void RestoreNormalGameplay();
  std::vector<bool> hiddenObjects_;  // per normalGameplayObjects entry
  bool running_ = false;
  int sequenceIndex_ = -1;
};

}  // namespace lc
