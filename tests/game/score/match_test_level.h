/*
 * Stages a whole match around the real score, match-end, HUD and analytics code, so a test only
 * has to add enemies, deal damage and step frames. SetUp registers component types and opens the
 * services, then each test calls BuildLevel, which fills the component pointers that the other
 * helpers dereference. Kills reach the spawner's counter, its Update compares that with the tuning
 * record's total, and a win goes to the player's ResetOnDeath. Results are read back from the
 * panel's texts through Shown and from the event store through Events and SocialEvents.
 */
#pragma once
// A small level for the match end: the motor tests' world (physics, characters, the tuning
// record on "GameManager") plus the match manager with one HUD layout and its results panel,
// the score, a stand-in spawner that declares the kill-all win the way the spawner does, the
// analytics relay, the local platform services with the real configuration, and the English
// localization tables.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/localization/localization_service.h"
#include "engine/platform/platform_services.h"
#include "engine/store/save_services.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/core/enemies_left.h"
#include "game/core/enemy_attributes.h"
#include "game/core/game_manager.h"
#include "game/core/game_mode.h"
#include "game/core/reset_on_death.h"
#include "game/core/score_manager.h"
#include "game/core/score_updater.h"
#include "game/services/analytics_manager.h"
#include "game/services/register_services.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {

// Counts kills and, every frame, declares the kill-all win once enough enemies are dead, as the
// level's spawner does.
class StandInSpawner final : public Behaviour, public MotorSpawner, public MatchEndSpawner {
 public:
  // A float because KillCount returns one; Update casts the enemy total to float to compare with
  // it.
  float numberOfKills = 0;
  bool gameRunning = true;
  EnemyTypes levelEnemyType = EnemyTypes::Bodyguard;
  // Counts declarations, not frames spent past the total, so a test can prove the win came once.
  int wins = 0;

  void CountKill() override { numberOfKills += 1; }
  void Collect(GameObject&) override {}
  float KillCount() const override { return numberOfKills; }
  EnemyTypes LevelEnemyType() const override { return levelEnemyType; }

  void Update() override {
    const auto* stats = GetComponent<GameplayStats>();
    // Without a GameplayStats on the same object there is no total to reach, so nothing is
    // declared. With a total of 50, 49 kills return here, and the 50th makes 50 < 50 false and
    // goes on to the win.
    if (GameMode::Instance().modeValue != GameModes::CLEAN_HOUSE || !gameRunning || !stats ||
        numberOfKills < static_cast<float>(stats->totalEnemyCount))
      return;
    // Cleared before the win is passed on. The kill count stays at or above the total, so without
    // this every later frame would declare the win again.
    gameRunning = false;
    ++wins;
    if (auto* end = World::Current().FindObjectOfType<ResetOnDeath>()) end->FinishGame(true);
  }
};

class MatchTest : public MotorTest {
 protected:
  static constexpr const char* kHudParts[] = {
      "PausePanel",       "PauseButton", "Analog Pad", "Ammo Counter",
      "Secondary Weapon", "Armor Icon",  "Dodge Icon", "Vault",
      "Primary Weapon",   "Aiming",      "FogLayer"};

  void SetUp() override {
    MotorTest::SetUp();
    RegisterUiComponents();
    RegisterServicesComponents();
    ComponentRegistry::Instance().Register<StandInSpawner, Behaviour>("StandInSpawner");
    platform_ = std::make_unique<platform::PlatformServices>(store::SaveServices::Current());
    std::string error;
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs; resetting
    // the empty localization pointer is then harmless.
    ASSERT_TRUE(
        platform_->LoadConfig(std::string(LC_SOURCE_DIR) + "/content/config/services.json", error))
        << error;
    localization_ =
        std::make_unique<LocalizationService>(std::string(LC_SOURCE_DIR) + "/content", &prefs());
    // The tests compare literal English texts such as "VICTORY", so the language cannot be left to
    // the stored preference.
    localization_->SetLanguage("English");
  }

  void TearDown() override {
    // Objects go first, while the localization and platform services they may use still exist. The
    // services go before the base teardown, because they were built on its preferences and on the
    // current save services.
    world().DestroyAll();
    localization_.reset();
    platform_.reset();
    MotorTest::TearDown();
  }

  // Builds the level for the stored mode and difficulty.
  void BuildLevel(int mode, int difficulty) {
    // Both preferences must be written before updateGameModeInfo, which refreshes the GameMode
    // singleton that the spawner reads. For example, mode 1 with difficulty 0 is kill-all on easy.
    prefs().SetInt("GameMode", mode);
    prefs().SetInt("GameDifficulty", difficulty);
    GameMode::Instance().updateGameModeInfo();

    GameObject& relay = world().CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    relay.AddComponent<AnalyticsManager>();

    GameObject& hud = world().CreateObject("HUD");
    for (const char* part : kHudParts) Child(hud, part);
    GameObject& panel = Child(hud, "GameOver");
    // Starts hidden, so a test that finds the panel active knows the match end opened it.
    panel.SetActive(false);
    for (const char* name :
         {"Title", "ScoreResult", "EnemiesKilledResult", "EnemyTypeResult", "GameplayResult"})
      texts_.push_back(&Child(panel, name).AddComponent<Text>());
    // Hidden separately from the panel: the loss test checks that this line itself is switched on,
    // not just its parent.
    panel.transform().Find("EnemyTypeResult")->gameObject().SetActive(false);
    GameObject& upper = Child(hud, "Upper Score");
    upper.AddComponent<Text>();
    GameObject& left = Child(hud, "EnemiesLeft");
    left.AddComponent<Text>();
    enemiesLeft_ = &left.AddComponent<EnemiesLeft>();
    enemiesLeft_->count.Set(left.GetComponent<Text>());

    // The match manager wakes with every part of its object in place, as from a scene file.
    GameObject& manager = stats_->gameObject();
    // Switched off while components are added and the layout references are set. The spawner
    // shares this object with the tuning record, which is where its Update looks for
    // GameplayStats.
    manager.SetActive(false);
    score_ = &manager.AddComponent<ScoreManager>();
    spawner_ = &manager.AddComponent<StandInSpawner>();
    auto& match = manager.AddComponent<GameManager>();
    // All eight orientation layouts share one HUD, so the tests see the same objects whichever
    // layout is chosen.
    for (Ref<GameObject>* layout :
         {&match.portraitHUD, &match.portraitFlippedHUD, &match.portraitInvertedHUD,
          &match.portraitInvertedFlippedHUD, &match.landscapeHUD, &match.landscapeFlippedHUD,
          &match.landscapeInvertedHUD, &match.landscapeInvertedFlippedHUD})
      layout->Set(&hud);
    manager.SetActive(true);
    match_ = &match;

    auto& updater = upper.AddComponent<ScoreUpdater>();
    updater.gameManager.Set(&manager);
    updater.scoreLabel.Set(upper.GetComponent<Text>());

    // The hook attaches ResetOnDeath while the character is being built, so the spawner's search
    // and the player's death both find it on the player.
    player_ =
        &MakeCharacter("Player", "Player", Vec3(0, 0, 0), false, false,
                       [](CharacterMotor& m) { m.gameObject().AddComponent<ResetOnDeath>(); });
    end_ = player_->GetComponent<ResetOnDeath>();
  }

  // An armed enemy of `type` and `rank` holding a pistol named "Pistol".
  CharacterMotor& MakeEnemy(const std::string& name, const Vec3& position,
                            EnemyTypes type = EnemyTypes::Bodyguard,
                            EnemyRanks rank = EnemyRanks::Sergeant) {
    // The defaults matter to expected scores: a Bodyguard Sergeant with kill reward 100 is worth
    // 742. The gun's name matters too, since the loss text ends in "WITH PISTOL".
    CharacterMotor& enemy =
        MakeCharacter(name, "Enemy", position, false, true, [&](CharacterMotor& m) {
          auto& attributes = m.gameObject().AddComponent<EnemyAttributes>();
          attributes.SetEnemyType(type);
          attributes.SetRank(rank);
          GiveGun(m).gameObject().SetName("Pistol");
          m.CurrentWeapon = 1;
        });
    return enemy;
  }

  // The enemy's shot that takes the player's last health.
  void KillPlayer(CharacterMotor& by) {
    // The second argument names who dealt the damage; the match end takes the killer shown on the
    // panel from it.
    player_->GetComponent<CharacterHealth>()->Deal(1000, &by.gameObject());
  }
  // Deals the damage only. A test that needs points for the kill must also call AddKillScore.
  static void Kill(CharacterMotor& enemy, CharacterMotor& by) {
    enemy.GetComponent<CharacterHealth>()->Deal(1000, &by.gameObject());
  }

  const std::string& Shown(const char* resultName) const {
    // Static because the function returns a reference. A missing label yields this readable text
    // in the failed expectation instead of a null pointer.
    static const std::string none = "<no such text>";
    for (const Text* t : texts_)
      if (t->gameObject().name() == resultName) return t->text();
    return none;
  }
  GameObject& Panel() const { return *match_->GameOverPanel.Get(); }

  std::vector<store::AnalyticsRow> Events(std::string_view name) {
    // Flushes pending events first, so rows sent just before the call are included. Reading from 0
    // covers the whole store, and the name filter then keeps one kind of event.
    store::SaveServices::Current()->events().Flush();
    std::vector<store::AnalyticsRow> rows;
    for (auto& row : store::SaveServices::Current()->events().AnalyticsSince(0))
      if (row.name == name) rows.push_back(std::move(row));
    return rows;
  }
  std::vector<store::SocialRow> SocialEvents(std::string_view tag) {
    store::SaveServices::Current()->events().Flush();
    std::vector<store::SocialRow> rows;
    for (auto& row : store::SaveServices::Current()->events().SocialSince(0))
      if (row.tag == tag) rows.push_back(std::move(row));
    return rows;
  }

  // These point into objects owned by the world: null until BuildLevel runs, and dangling once
  // TearDown destroys the objects.
  ScoreManager* score_ = nullptr;
  StandInSpawner* spawner_ = nullptr;
  GameManager* match_ = nullptr;
  EnemiesLeft* enemiesLeft_ = nullptr;
  CharacterMotor* player_ = nullptr;
  ResetOnDeath* end_ = nullptr;

 private:
  GameObject& Child(GameObject& parent, const char* name) {
    GameObject& go = world().CreateObject(name);
    go.transform().SetParent(&parent.transform(), false);
    return go;
  }

  // Filled in BuildLevel so that Shown can read a label directly, even while it or the panel is
  // inactive.
  std::vector<Text*> texts_;
  std::unique_ptr<platform::PlatformServices> platform_;
  std::unique_ptr<LocalizationService> localization_;
};

}  // namespace lc::test
