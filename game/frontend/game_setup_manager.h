#pragma once
// The match-setup panel of the main menu: the chosen level's picture and name (or the locked
// notice), the mode and difficulty labels, a button per choice that cycles it, every choice
// stored at once ("GameLevelSelected", "GameMode", "GameDifficulty") and pushed into the
// GameMode singleton that the loading screen and the match read.
//
// A stored value outside its list (a hand-edited or older save) falls back to its default with
// a log line naming the key; the corrected value is stored with the next push, so the
// singleton, the leaderboard key and the panel never disagree.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/scene_reference.h"

namespace lc {

template <class T>
class TypeBuilder;
class Text;
class Image;
class GameLevelDescription;
class SettingsManager;

class GameSetupManager : public Behaviour {
 public:
  Ref<Text> difficultyStatus;
  Ref<Text> gameModeStatus;
  Ref<Image> stageImage;
  Ref<GameObject> lockedStageImage;
  Ref<Text> stageName;
  std::vector<Ref<GameObject>> availableLevels;  // each with a GameLevelDescription
  SceneReference tutorialLevel;
  Ref<GameObject> startButton;
  Ref<GameObject> rankingsButton;

  // ---- buttons
  void ToggleDifficulty();
  void ToggleGameMode();
  void CycleLevelForward();
  void CycleLevelBackward();
  // The menu calls it when it opens the panel: refreshes everything and pushes the selection.
  void UpdateLevelSelectionLabels();

  int currentDifficultyValue() const { return currentDifficulty; }
  int currentGameModeValue() const { return currentGameMode; }
  int currentLevelIndex() const { return currentLevel; }

  void Start() override;

  static void Reflect(TypeBuilder<GameSetupManager>& t);

 private:
  GameLevelDescription* Entry(int index) const;
  void UpdateLevelWidget(int gameLevel);
  void SetGameLevelImage(int gameLevel);
  void BlockOnLockedStage(int gameLevel);
  void SetDifficultyLabel();
  void SetGameModeLabel();
  void SetLabel(const char* key, Text* labelText);
  void updateGameModeObject(int gameLevel);
  void PlayMenuEffect();
  // Reads the three stored values, each checked against its list.
  void ReadSelection();

  Ref<SettingsManager> stgsMgn;  // for the click; found on the first frame
  int currentDifficulty = 0;
  int currentGameMode = 0;
  int currentLevel = 1;
};

}  // namespace lc
