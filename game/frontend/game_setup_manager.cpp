#include "game/frontend/game_setup_manager.h"

#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/localization/localization_service.h"
#include "engine/localization/localized_label.h"
#include "engine/store/save_services.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_mode.h"
#include "game/frontend/game_level_description.h"
#include "game/frontend/menu_helpers.h"
#include "game/frontend/settings_manager.h"

namespace lc {
namespace {

constexpr std::array<const char*, 3> kDifficultyLabels{
    "labelDifficultyEasy", "labelDifficultyNormal", "labelDifficultyHard"};
constexpr std::array<const char*, 2> kModeLabels{"labelGameModeSurvival", "labelGameModeKillAll"};
constexpr int kDefaultLevel = 1;

// The stored value when it lies in 0..count-1, else `fallback` with a line naming the key.
int StoredChoice(std::string_view key, int fallback, int count) {
  const int value = store::StoredInt(key, fallback);
  if (value >= 0 && value < count) return value;
  log::Warn("GameSetupManager: stored \"{}\" = {} is outside 0..{}; using {}", key, value,
            count - 1, fallback);
  return fallback;
}

// Stores `value` unless the key already holds it; every write is a synced commit.
void StoreIfOther(std::string_view key, int value) {
  store::Preferences* prefs = store::CurrentPrefs();
  if (prefs && (!prefs->HasKey(key) || prefs->GetInt(key, value) != value))
    prefs->SetInt(key, value);
}

}  // namespace

void GameSetupManager::Reflect(TypeBuilder<GameSetupManager>& t) {
  t.Field("difficultyStatus", &GameSetupManager::difficultyStatus);
  t.Field("gameModeStatus", &GameSetupManager::gameModeStatus);
  t.Field("stageImage", &GameSetupManager::stageImage);
  t.Field("lockedStageImage", &GameSetupManager::lockedStageImage, "shown over a locked entry");
  t.Field("stageName", &GameSetupManager::stageName);
  t.Field("availableLevels", &GameSetupManager::availableLevels,
          "entries with a GameLevelDescription; at least two");
  t.Field("tutorialLevel", &GameSetupManager::tutorialLevel);
  t.Field("startButton", &GameSetupManager::startButton);
  t.Field("rankingsButton", &GameSetupManager::rankingsButton);
  t.Method("ToggleDifficulty", &GameSetupManager::ToggleDifficulty);
  t.Method("ToggleGameMode", &GameSetupManager::ToggleGameMode);
  t.Method("CycleLevelForward", &GameSetupManager::CycleLevelForward);
  t.Method("CycleLevelBackward", &GameSetupManager::CycleLevelBackward);
  t.Method("UpdateLevelSelectionLabels", &GameSetupManager::UpdateLevelSelectionLabels);
}

void GameSetupManager::Start() {
  stgsMgn = World::Current().FindObjectOfType<SettingsManager>(true);
  ReadSelection();
  UpdateLevelWidget(currentLevel);
  if (GameLevelDescription* entry = Entry(currentLevel))
    GameMode::Instance().currentSceneFilename = entry->sceneName;
  SetDifficultyLabel();
  SetGameModeLabel();
}

void GameSetupManager::ReadSelection() {
  const int levels = static_cast<int>(availableLevels.size());
  if (levels == 0) log::Error("GameSetupManager: {} lists no level entries", gameObject().Path());
  const int defaultLevel = levels > kDefaultLevel ? kDefaultLevel : 0;
  currentLevel = StoredChoice("GameLevelSelected", defaultLevel, levels > 0 ? levels : 1);
  currentDifficulty = StoredChoice("GameDifficulty", 0, static_cast<int>(kDifficultyLabels.size()));
  currentGameMode = StoredChoice("GameMode", 0, static_cast<int>(kModeLabels.size()));
}

GameLevelDescription* GameSetupManager::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(availableLevels.size())) return nullptr;
  GameObject* go = availableLevels[static_cast<std::size_t>(index)].Get();
  GameLevelDescription* entry = go ? go->GetComponent<GameLevelDescription>() : nullptr;
  if (!entry) log::Error("GameSetupManager: level entry {} has no GameLevelDescription", index);
  return entry;
}

void GameSetupManager::UpdateLevelSelectionLabels() {
  UpdateLevelWidget(currentLevel);
  SetDifficultyLabel();
  SetGameModeLabel();
  updateGameModeObject(currentLevel);
}

void GameSetupManager::UpdateLevelWidget(int gameLevel) {
  SetGameLevelImage(gameLevel);
  BlockOnLockedStage(gameLevel);
}

void GameSetupManager::SetGameLevelImage(int gameLevel) {
  GameLevelDescription* entry = Entry(gameLevel);
  if (Image* image = stageImage.Get(); image && entry) image->sprite = entry->levelImage;
}

void GameSetupManager::BlockOnLockedStage(int gameLevel) {
  GameLevelDescription* entry = Entry(gameLevel);
  if (!entry) return;
  const bool locked = entry->locked();
  if (locked)
    SetLabel("labelLockedLevel", stageName.Get());
  else if (Text* name = stageName.Get())
    name->SetText(entry->levelName);
  SetActiveIfSet(startButton, !locked);
  SetActiveIfSet(rankingsButton, !locked);
  SetActiveIfSet(lockedStageImage, locked);
}

void GameSetupManager::SetDifficultyLabel() {
  if (currentDifficulty >= 0 && currentDifficulty < static_cast<int>(kDifficultyLabels.size()))
    SetLabel(kDifficultyLabels[static_cast<std::size_t>(currentDifficulty)],
             difficultyStatus.Get());
}

void GameSetupManager::SetGameModeLabel() {
  if (currentGameMode >= 0 && currentGameMode < static_cast<int>(kModeLabels.size()))
    SetLabel(kModeLabels[static_cast<std::size_t>(currentGameMode)], gameModeStatus.Get());
}

void GameSetupManager::SetLabel(const char* key, Text* labelText) {
  if (!labelText) return;
  // Through the text's label when it has one, so a language switch re-reads the key.
  if (auto* label = labelText->GetComponent<LocalizedLabel>()) {
    label->key = key;
    if (LocalizationService::CurrentOrNull()) {
      label->Refresh();
      return;
    }
  }
  labelText->SetText(GameMode::Instance().GetLocalizedString(key));
}

void GameSetupManager::updateGameModeObject(int gameLevel) {
  // The store is what the singleton and the leaderboard key read (the key with its own default
  // for a missing level): make it say what is shown.
  StoreIfOther("GameLevelSelected", currentLevel);
  StoreIfOther("GameDifficulty", currentDifficulty);
  StoreIfOther("GameMode", currentGameMode);
  GameMode& mode = GameMode::Instance();
  mode.updateGameModeInfo();
  GameLevelDescription* entry = Entry(gameLevel);
  if (!entry) return;
  mode.currentGameScene = entry->levelScene;
  mode.currentGameSceneName = entry->levelName;
  mode.currentSceneFilename = entry->sceneName;
}

void GameSetupManager::PlayMenuEffect() {
  if (SettingsManager* settings = stgsMgn.Get()) {
    settings->PlayMenuEffect();  // silent while effects are off
    return;
  }
  // No settings component in the scene (a test): a muted effects bus still silences it.
  AudioManager::Instance().PlaySound("click");
}

void GameSetupManager::ToggleDifficulty() {
  PlayMenuEffect();
  currentDifficulty = currentDifficulty + 1 > 2 ? 0 : currentDifficulty + 1;
  StoreSetting("GameDifficulty", currentDifficulty);
  SetDifficultyLabel();
  updateGameModeObject(currentLevel);
}

void GameSetupManager::ToggleGameMode() {
  PlayMenuEffect();
  currentGameMode = (currentGameMode + 1) % 2;
  StoreSetting("GameMode", currentGameMode);
  SetGameModeLabel();
  updateGameModeObject(currentLevel);
}

void GameSetupManager::CycleLevelForward() {
  PlayMenuEffect();
  const int last = static_cast<int>(availableLevels.size()) - 1;
  currentLevel = currentLevel + 1 > last ? 0 : currentLevel + 1;
  StoreSetting("GameLevelSelected", currentLevel);
  UpdateLevelWidget(currentLevel);
  updateGameModeObject(currentLevel);
}

void GameSetupManager::CycleLevelBackward() {
  PlayMenuEffect();
  const int last = static_cast<int>(availableLevels.size()) - 1;
  currentLevel = currentLevel - 1 < 0 ? (last < 0 ? 0 : last) : currentLevel - 1;
  StoreSetting("GameLevelSelected", currentLevel);
  UpdateLevelWidget(currentLevel);
  updateGameModeObject(currentLevel);
}

}  // namespace lc
