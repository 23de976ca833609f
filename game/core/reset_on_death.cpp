#include "game/core/reset_on_death.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/localization/localization_service.h"
#include "engine/ui/text.h"
#include "game/audio/audio_snapshot_manager.h"
#include "game/core/enemy_attributes.h"
#include "game/core/format_time.h"
#include "game/core/game_manager.h"
#include "game/core/game_mode.h"
#include "game/core/score_manager.h"
#include "game/motor/character_motor.h"
#include "game/motor/motor_messages.h"
#include "game/services/analytics_event.h"
#include "game/services/ggs_manager.h"
#include "game/services/social_event_manager.h"

namespace lc {
namespace {

// Capitals of ASCII and of the Latin-1 letters (à..þ), which the Portuguese texts use.
std::string ToUpper(std::string_view s) {
  // Works on the UTF-8 bytes in place, so the length never changes; letters outside the two ranges
  // pass through as they are.
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto& c = reinterpret_cast<unsigned char&>(out[i]);
    if (c >= 'a' && c <= 'z') {
      c = static_cast<unsigned char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < out.size()) {
      auto& next = reinterpret_cast<unsigned char&>(out[i + 1]);
      // In UTF-8 these letters are 0xC3 plus a second byte, and the capital lies 0x20 lower: ã (C3
      // A3) becomes Ã (C3 83). 0xB7 is the division sign, and ÿ (0xBF) is left out because its
      // capital is not in this block.
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
        next = static_cast<unsigned char>(next - 0x20);
      ++i;
    }
  }
  return out;
}

Text* TextOf(GameObject* object) {
  return object ? object->GetComponentInChildren<Text>(true) : nullptr;
}

void SetText(Text* text, std::string_view value) {
  if (text) text->SetText(value);
}

// The current language's name of an enemy type, rank or weapon ("labelEnemyHenchman",
// "labelRankCorporal", "labelWeaponPistol"); its own name where no table has one.
std::string LocalName(std::string_view kind, std::string_view name) {
  LocalizationService* service = LocalizationService::CurrentOrNull();
  if (!service) return std::string(name);
  const std::string key = fmt::format("label{}{}", kind, name);
  std::string text = service->GetText(key);
  if (text.rfind("[ERROR KEY", 0) == 0 || text.rfind("[EMPTY]", 0) == 0) {
    log::Warn("ResetOnDeath: no text \"{}\" in {}; the killer line shows \"{}\"", key,
              service->language(), name);
    return std::string(name);
  }
  return text;
}

// " {type} {rank} {using} {weapon}" of the killer, in capitals; parts it lacks are left out.
std::string KillerLine(const GameObject* killer, std::string_view weaponUsing) {
  if (!killer) {
    log::Warn("ResetOnDeath: the player died without a recorded killer");
    return {};
  }
  std::string line;
  if (const auto* attributes = killer->GetComponent<EnemyAttributes>())
    line = fmt::format(" {} {}", LocalName("Enemy", EnumName(attributes->Type())),
                       LocalName("Rank", EnumName(attributes->Rank())));
  if (const auto* motor = killer->GetComponent<CharacterMotor>()) {
    const int weapon = motor->CurrentWeapon;
    if (weapon >= 1 && weapon <= static_cast<int>(motor->Weapons.size()))
      if (const GameObject* item = motor->Weapons[weapon - 1].Item.Get())
        line += fmt::format(" {} {}", weaponUsing, LocalName("Weapon", item->name()));
  }
  return ToUpper(line);
}

}  // namespace

void ResetOnDeath::Reflect(TypeBuilder<ResetOnDeath>& t) {
  t.Field("killer", &ResetOnDeath::killer, "the enemy whose shot killed the player");
  t.On(kOnDead, &ResetOnDeath::OnDead);
  t.Method("FinishGame", &ResetOnDeath::FinishGame);
}

void ResetOnDeath::Start() {
  FindReferences();
}

void ResetOnDeath::FindReferences() {
  World& world = World::Current();
  gameManager.Set(world.Find("GameManager"));
  if (const GameObject* manager = gameManager.Get()) {
    // The panel reference is copied as it stands now; FinishGame reads it again if it is still
    // empty by then.
    if (const auto* match = manager->GetComponent<GameManager>())
      gameOverPanel = match->GameOverPanel;
    scoreScript.Set(manager->GetComponent<ScoreManager>());
  }
  if (!scoreScript) log::Warn("ResetOnDeath: no ScoreManager on the object \"GameManager\"");
  analyticsManager.Set(world.FindWithTag("AnalyticsManager"));
}

void ResetOnDeath::FinishGame(bool alive) {
  if (finished_) return;
  finished_ = true;
  won_ = alive;
  if (!gameManager) FindReferences();  // a match that ends before this component's first frame

  GameMode& mode = GameMode::Instance();
  mode.updateGameModeInfo();  // the texts follow the current language
  ScoreManager* score = scoreScript.Get();
  if (score) score->CalculateMatchTime(static_cast<float>(Time::time()));
  StopEnemies();

  const GameManager* match = gameManager ? gameManager->GetComponent<GameManager>() : nullptr;
  if (!gameOverPanel && match) gameOverPanel = match->GameOverPanel;
  if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(true);
  if (match)
    if (AudioSnapshotManager* pause = match->pauseSnapshotManager.Get()) pause->Play();

  ShowOutcome(alive && mode.modeValue == GameModes::CLEAN_HOUSE);
  DismissHudElements();

  const std::string matchTime = FormatTime(score ? static_cast<int>(score->matchDuration) : 0);
  HookRef<MatchEndSpawner> spawner;
  spawner.FindOn(gameManager.Get());
  // The kill count is a float in the spawner; whole numbers read without a decimal part.
  const std::string enemiesKilled = fmt::format("{}", spawner ? spawner->KillCount() : 0.0f);
  if (score) {
    SetText(score->MatchTimeResult.Get(), matchTime);
    SetText(score->EnemiesKilledResult.Get(), enemiesKilled);
  }

  const int finalScore = score ? score->numericScore : 0;
  const fmt::format_int scoreText(finalScore);
  SocialEventManager::Log("Level Score", std::string_view(scoreText.data(), scoreText.size()),
                          "Player score achieved");
  submitScore(finalScore, matchTime, enemiesKilled);
  if (score) score->CountTo(finalScore);
}

void ResetOnDeath::ShowOutcome(bool win) {
  const GameMode& mode = GameMode::Instance();
  GameObject* panel = gameOverPanel.Get();
  Transform* titleObject = panel ? panel->transform().Find("Title") : nullptr;
  Transform* lineObject = panel ? panel->transform().Find("EnemyTypeResult") : nullptr;
  if (lineObject) lineObject->gameObject().SetActive(true);
  Text* title = titleObject ? TextOf(&titleObject->gameObject()) : nullptr;
  // The text held by the ScoreManager comes first; the panel's own child is the fallback, also
  // when there is no ScoreManager.
  Text* line =
      scoreScript && scoreScript->EnemyTypeResult ? scoreScript->EnemyTypeResult.Get() : nullptr;
  if (!line && lineObject) line = TextOf(&lineObject->gameObject());

  if (win) {
    SetText(line, mode.modeWinSubmessage.value_or(""));
    SetText(title, mode.modeWinMessage.value_or(""));
    return;
  }
  const std::string killerLine = KillerLine(killer.Get(), mode.weaponUsingString.value_or(""));
  SetText(line, mode.modeLoseSubmessage.value_or("") + killerLine);
  SetText(title, mode.modeLoseMessage.value_or(""));
}

void ResetOnDeath::DismissHudElements() {
  if (!gameManager) return;
  if (GameManager* match = gameManager->GetComponent<GameManager>()) match->ToggleHudItems(false);
}

void ResetOnDeath::StopEnemies() {
  std::vector<MotorAIDriver*> drivers;
  World::Current().FindObjectsOfType(drivers);
  for (MotorAIDriver* driver : drivers) driver->Stop();
}

void ResetOnDeath::submitScore(int score, std::string_view matchTime,
                               std::string_view enemiesKilled) {
  // A tutorial round is no match: its score would land on the board of the stored selection.
  if (GameMode::Instance().modeValue != GameModes::TUTORIAL)
    GGSManager::Instance().ReportScore(score);

  // The event goes out for tutorial rounds too; only the leaderboard report above is skipped.
  HookRef<MatchEndSpawner> spawner;
  spawner.FindOn(gameManager.Get());
  const EnemyTypes enemyType = spawner ? spawner->LevelEnemyType() : EnemyTypes::Random;
  const std::string enemyTypeName = ToUpper(EnumName(enemyType));
  EventParams data;
  data.Set("score", score)
      .Set("match_time", matchTime)
      .Set("game_type", "Survival")  // in every mode, kill-all included
      .Set("enemy_type", enemyTypeName)
      .Set("enemies_killed", enemiesKilled);
  SendAnalyticsEvent(analyticsManager.Get(), "game_score", data);
}

}  // namespace lc
