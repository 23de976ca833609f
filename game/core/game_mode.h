#pragma once
// The match selection that lives for the whole run: mode, difficulty, their localized texts and
// the three numbers that shape a match. Rebuilt from the stored "GameMode" and "GameDifficulty"
// (or the tutorial flag) by updateGameModeInfo(), which the menu, the setup screen and the match
// end call on every change.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/game_difficulty.h"
#include "game/core/game_modes.h"
#include "game/core/mono_singleton.h"
#include "game/core/scene_reference.h"

namespace lc {

template <class T>
class TypeBuilder;

class GameMode : public MonoSingleton<GameMode> {
 public:
  // Texts are none (nullopt) until first filled, and stay none where a mode has no such text;
  // that is not the same as the empty text.
  GameModes modeValue = GameModes::ALL_NIGHT;
  std::optional<std::string> modeName;
  GameDifficulty modeDifficulty = GameDifficulty::EASY;
  std::optional<std::string> difficultyName;
  std::optional<std::string> modeObjective;      // loading screen
  std::optional<std::string> modeWinMessage;     // results panel title after a win
  std::optional<std::string> modeLoseMessage;    // results panel title after a loss
  std::optional<std::string> modeWinSubmessage;  // line under the title after a win
  std::optional<std::string> modeLoseSubmessage;
  std::optional<std::string> weaponUsingString;  // results panel weapon line
  bool increasingEnemyPresence = false;          // enemies at once grow with match time
  bool increasingPlayerLevel = false;            // player level grows with kills
  bool isTutorial = false;                       // overrides the stored mode while set
  float startEnemyCount = 0;                     // enemies fighting at once at the start
  int startPlayerLevel = 0;
  int enemyCount = 0;  // enemies in a kill-all match; -1 where the mode has no fixed number
  SceneReference currentGameScene;                  // level scene of the next match
  std::optional<std::string> currentGameSceneName;  // its display name (loading screen title)
  std::optional<std::string> currentSceneFilename;  // scene the loading screen loads

 private:
  struct HeldSelection {
    SceneReference scene;
    std::optional<std::string> sceneName;
    std::optional<std::string> sceneFilename;
  };
  std::optional<HeldSelection> heldMatch_;

 public:
  // A tutorial entered on the way to a match replaces the selection with the tutorial's level:
  // the match's is held here meanwhile and taken back when the tutorial goes on to it.
  void HoldMatchSelection();
  // Takes back the held selection, if any; false when none was held.
  bool ResumeMatchSelection();

  // Rebuilds mode, difficulty, texts, flags and numbers. A stored mode outside 0..2 changes
  // nothing past mode and difficulty; a difficulty outside 0..2 keeps the previous difficulty
  // text and numbers (the tutorial ignores the difficulty).
  void updateGameModeInfo();
  void Init() { updateGameModeInfo(); }
  void Initialize() { updateGameModeInfo(); }
  // The localization service's text for `key` in its current language; the key itself when
  // no service runs (a headless tool, a test without tables).
  std::string GetLocalizedString(std::string_view key) const;
  void setGameScene(const std::string& sceneName) { currentGameScene.name = sceneName; }

  // Built at creation as well as on the first frame, so a level started directly (without the
  // menu) reads a selection made from the stored settings, not zeros.
  void Awake() override;
  void Start() override;

  static void Reflect(TypeBuilder<GameMode>& t);
};

}  // namespace lc
