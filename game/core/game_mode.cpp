#include "game/core/game_mode.h"

#include <array>

#include "engine/core/type_builder.h"
#include "engine/localization/localization_service.h"
#include "engine/store/save_services.h"

namespace lc {
namespace {

// Label keys of a mode's texts; null where the mode has no such text (the field becomes none).
struct ModeTexts {
  const char* name;
  const char* objective;
  const char* winMessage;
  const char* loseMessage;
  const char* winSubmessage;
  const char* loseSubmessage;
  const char* weaponUsing;
  bool growing;  // increasingEnemyPresence and increasingPlayerLevel
};

// The row index is the GameModes number: 0 survival, 1 kill all, 2 tutorial. Survival has no win
// texts because it ends with the player's death.
constexpr std::array<ModeTexts, 3> kModeTexts{{
    {"labelGameModeSurvival", "labelGameModeSurvivalObjective", nullptr, "labelGameOverTitle",
     nullptr, "labelGameOverMessage", "labelUsingWeapon", true},
    {"labelGameModeKillAll", "labelGameModeKillAllObjective", "labelVictoryTitle",
     "labelGameOverTitle", "labelDefaultWinSubmessage", "labelGameOverMessage", "labelUsingWeapon",
     false},
    {"labelLoadingTutorialMode", "labelLoadingObjectiveTutorial", nullptr, nullptr, nullptr,
     nullptr, nullptr, false},
}};

// The name is a label key, not display text. The tutorial has no row of this type;
// updateGameModeInfo() fills in its numbers itself.
struct DifficultySetup {
  const char* name;
  float startEnemyCount;
  int startPlayerLevel;
  int enemyCount;
};

// [mode][difficulty] for the two real modes.
constexpr std::array<std::array<DifficultySetup, 3>, 2> kDifficultySetups{{
    {{{"labelDifficultyEasy", 3.0f, 10, -1},
      {"labelDifficultyNormal", 4.0f, 40, -1},
      {"labelDifficultyHard", 5.0f, 70, -1}}},
    {{{"labelDifficultyEasy", 5.0f, 30, 50},
      {"labelDifficultyNormal", 6.0f, 60, 75},
      {"labelDifficultyHard", 7.0f, 90, 100}}},
}};

}  // namespace

std::string GameMode::GetLocalizedString(std::string_view key) const {
  return LocalizedTextOrKey(key);
}

// Writes in three groups: mode and difficulty, then texts and flags, then the difficulty's text
// and numbers. Each early return leaves the later groups untouched: a stored mode 1 with
// difficulty 5 gives the kill-all texts beside the numbers of the previous rebuild.
void GameMode::updateGameModeInfo() {
  // The tutorial flag hides the stored mode without overwriting it, so clearing the flag and
  // rebuilding brings the stored choice back.
  modeValue =
      isTutorial ? GameModes::TUTORIAL : static_cast<GameModes>(store::StoredInt("GameMode"));
  modeDifficulty = static_cast<GameDifficulty>(store::StoredInt("GameDifficulty"));

  // The enum has a fixed 32-bit underlying type, so a stored number that names no mode survives
  // the cast and has to be caught before it indexes the table.
  const int mode = static_cast<int>(modeValue);
  if (mode < 0 || mode >= static_cast<int>(kModeTexts.size())) return;
  const ModeTexts& texts = kModeTexts[mode];
  // The null test must come first: building a string_view from a null pointer is undefined.
  auto text = [this](const char* key) -> std::optional<std::string> {
    if (!key) return std::nullopt;
    return GetLocalizedString(key);
  };
  modeName = text(texts.name);
  modeObjective = text(texts.objective);
  modeWinMessage = text(texts.winMessage);
  modeLoseMessage = text(texts.loseMessage);
  modeWinSubmessage = text(texts.winSubmessage);
  modeLoseSubmessage = text(texts.loseSubmessage);
  weaponUsingString = text(texts.weaponUsing);
  increasingEnemyPresence = texts.growing;
  increasingPlayerLevel = texts.growing;

  // A stored mode of 2 also lands here, even with isTutorial false. The branch has to return
  // before the difficulty lookup, because that table has rows for modes 0 and 1 only.
  if (modeValue == GameModes::TUTORIAL) {
    // The other modes leave the level's display name as it was.
    currentGameSceneName = GetLocalizedString("labelTutorial");
    difficultyName = "";
    startEnemyCount = 1.0f;
    startPlayerLevel = 1;
    enemyCount = 1;
    return;
  }
  const int difficulty = static_cast<int>(modeDifficulty);
  if (difficulty < 0 || difficulty >= static_cast<int>(kDifficultySetups[mode].size())) return;
  // Mode 1 with difficulty 2 picks the kill-all Hard row: 7 enemies at once, player level 90, 100
  // enemies in all.
  const DifficultySetup& setup = kDifficultySetups[mode][difficulty];
  difficultyName = GetLocalizedString(setup.name);
  startEnemyCount = setup.startEnemyCount;
  startPlayerLevel = setup.startPlayerLevel;
  enemyCount = setup.enemyCount;
}

void GameMode::HoldMatchSelection() {
  heldMatch_ = HeldSelection{currentGameScene, currentGameSceneName, currentSceneFilename};
}

bool GameMode::ResumeMatchSelection() {
  if (!heldMatch_) return false;
  currentGameScene = heldMatch_->scene;
  currentGameSceneName = heldMatch_->sceneName;
  currentSceneFilename = heldMatch_->sceneFilename;
  heldMatch_.reset();
  return true;
}

void GameMode::Awake() {
  updateGameModeInfo();
}

// The second rebuild picks up a flag or stored setting changed since Awake().
void GameMode::Start() {
  updateGameModeInfo();
}

void GameMode::Reflect(TypeBuilder<GameMode>& t) {
  t.Field("modeValue", &GameMode::modeValue, "mode of the coming or running match");
  t.Field("modeName", &GameMode::modeName, "localized mode name");
  t.Field("modeDifficulty", &GameMode::modeDifficulty, "difficulty");
  t.Field("difficultyName", &GameMode::difficultyName, "localized difficulty name");
  t.Field("modeObjective", &GameMode::modeObjective, "localized objective (loading screen)");
  t.Field("modeWinMessage", &GameMode::modeWinMessage, "localized results title after a win");
  t.Field("modeLoseMessage", &GameMode::modeLoseMessage, "localized results title after a loss");
  t.Field("modeWinSubmessage", &GameMode::modeWinSubmessage, "localized line after a win");
  t.Field("modeLoseSubmessage", &GameMode::modeLoseSubmessage, "localized line after a loss");
  t.Field("weaponUsingString", &GameMode::weaponUsingString, "localized weapon line");
  t.Field("increasingEnemyPresence", &GameMode::increasingEnemyPresence,
          "enemies at once grow with match time");
  t.Field("increasingPlayerLevel", &GameMode::increasingPlayerLevel,
          "player level grows with kills");
  t.Field("isTutorial", &GameMode::isTutorial, "the next match is the tutorial");
  t.Field("startEnemyCount", &GameMode::startEnemyCount, "enemies at once at the start");
  t.Field("startPlayerLevel", &GameMode::startPlayerLevel, "player level at the start, 1..100");
  t.Field("enemyCount", &GameMode::enemyCount, "enemies in a kill-all match; -1: no fixed number");
  t.Field("currentGameScene", &GameMode::currentGameScene, "level scene of the next match");
  t.Field("currentGameSceneName", &GameMode::currentGameSceneName, "display name of that level");
  t.Field("currentSceneFilename", &GameMode::currentSceneFilename,
          "scene the loading screen loads");
  t.Method("updateGameModeInfo", &GameMode::updateGameModeInfo);
  t.Method("setGameScene", &GameMode::setGameScene);
}

}  // namespace lc
