#pragma once
// The tutorial's director in a world built in code: every panel, control and lesson prop as a
// plain object, the controls carrying the components the switches drive, the analytics relay
// recording, and a silent audio engine that records what played.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_backend.h"
#include "engine/core/time.h"
#include "engine/render/register_render.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/ai/register_ai.h"
#include "game/controls/register_controls.h"
#include "game/controls/register_controls_input.h"
#include "game/controls/touch_aiming.h"
#include "game/controls/touch_movement.h"
#include "game/controls/weapon_button.h"
#include "game/motor/register_gunplay.h"
#include "game/tutorial/register_tutorial.h"
#include "game/tutorial/tutorial_manager.h"
#include "tests/game/analytics_recorder.h"
#include "tests/game/motor/motor_test_world.h"
#include "tests/support/recorded_audio.h"

namespace lc::test {

using PanelField = Ref<GameObject> TutorialManager::*;

// The lesson panels in lesson order, then the two closing panels.
inline const std::vector<std::pair<const char*, PanelField>>& LessonPanels() {
  static const std::vector<std::pair<const char*, PanelField>> panels = {
      {"introPanel", &TutorialManager::introPanel},
      {"movePanel", &TutorialManager::movePanel},
      {"moveTipPanel", &TutorialManager::moveTipPanel},
      {"moveStopPanel", &TutorialManager::moveStopPanel},
      {"coverPanel", &TutorialManager::coverPanel},
      {"coverExplanationPanel", &TutorialManager::coverExplanationPanel},
      {"vaultPanel", &TutorialManager::vaultPanel},
      {"shootPanel", &TutorialManager::shootPanel},
      {"shootExplanationPanel", &TutorialManager::shootExplanationPanel},
      {"ammoCounterPanel", &TutorialManager::ammoCounterPanel},
      {"reloadPanel", &TutorialManager::reloadPanel},
      {"automaticFirePanel", &TutorialManager::automaticFirePanel},
      {"automaticFireShootPanel", &TutorialManager::automaticFireShootPanel},
      {"pistolPanel", &TutorialManager::pistolPanel},
      {"armorPanel", &TutorialManager::armorPanel},
      {"abilityPanel", &TutorialManager::abilityPanel},
      {"locatorPanel", &TutorialManager::locatorPanel},
      {"pursuitPanel", &TutorialManager::pursuitPanel},
      {"enemyAimPanel", &TutorialManager::enemyAimPanel},
      {"killPanel", &TutorialManager::killPanel},
      {"symbolPanel", &TutorialManager::symbolPanel},
      {"scorePanel", &TutorialManager::scorePanel},
      {"pausePanel", &TutorialManager::pausePanel},
      {"farewellPanel", &TutorialManager::farewellPanel},
      {"goToGamePanel", &TutorialManager::goToGamePanel},
  };
  return panels;
}

// The steps in lesson order, by the names scene data calls them by.
inline const std::vector<const char*> kStepNames = {"IntroDone",
                                                    "MoveIntroDone",
                                                    "MoveOutroDone",
                                                    "MoveTutorialDone",
                                                    "StopTutorialOutroDone",
                                                    "CoverTutorialExplanationDone",
                                                    "VaultTutorialIntroDone",
                                                    "VaulTutorialDone",
                                                    "StartShootTutorial",
                                                    "StartAmmoCounterTutorial",
                                                    "StartReloadTutorialIntro",
                                                    "StartAutoFireTutorialIntro",
                                                    "StartAutoFireOutroTutorial",
                                                    "StartPistolTutorialIntro",
                                                    "StartArmorTutorial",
                                                    "StartAbilityTutorialIntro",
                                                    "StartLocatorTutorial",
                                                    "StartEnemyAimIntro",
                                                    "StartEnemyAimOutro",
                                                    "StartEnemyKillIntro",
                                                    "StartEnemyFeedbackIntro",
                                                    "StartScoreIntro",
                                                    "StartPauseTutorial",
                                                    "StartFarewell"};

class TutorialTest : public MotorTest {
 protected:
  void SetUp() override {
    MotorTest::SetUp();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterControlsInputComponents();
    RegisterControlsComponents();
    RegisterAIComponents();
    RegisterGunplayComponents();
    RegisterTutorialComponents();
    ComponentRegistry::Instance().Register<AnalyticsRecorder, Behaviour>("AnalyticsRecorder");
    GameObject& relay = world().CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    events_ = &relay.AddComponent<AnalyticsRecorder>();
    std::string error;
    ASSERT_TRUE(audio_.Start(error)) << error;
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    audio_.Stop();
    MotorTest::TearDown();
  }

  GameObject& Plain(const char* name) { return world().CreateObject(name); }

  // The director with every panel, switch and prop; woken, not yet through its first frame.
  TutorialManager& MakeDirector() {
    GameObject& go = world().CreateObject("TutorialManager");
    go.SetActive(false);
    TutorialManager& d = go.AddComponent<TutorialManager>();
    for (const auto& [name, field] : LessonPanels()) d.*field = &Plain(name);
    d.skipButton = &Plain("SkipButton");
    d.pauseButton = &Plain("PauseButton");
    GameObject& pad = Plain("Analog Pad");
    pad.AddComponent<BoxCollider2D>();
    pad.AddComponent<TouchMovement>();
    d.moveControls = &pad;
    GameObject& vault = Plain("Vault");
    vault.AddComponent<BoxCollider2D>();
    d.vaultControls = &vault;
    GameObject& dodge = Plain("Dodge Icon");
    dodge.AddComponent<BoxCollider2D>();
    d.abilityControls = &dodge;
    GameObject& aiming = Plain("Aiming");
    aiming.SetActive(false);  // its aiming is switched, it need not run
    aiming.AddComponent<TouchAiming>();
    d.shootControls = &aiming;
    d.reloadButton.Set(&Plain("ReloadButton").AddComponent<Button>());
    d.primaryWpnControls.Set(&Plain("Primary Weapon").AddComponent<WeaponButton>());
    d.secondaryWpnControls.Set(&Plain("Secondary Weapon").AddComponent<WeaponButton>());
    for (Ref<GameObject>* prop :
         {&d.moveFlags, &d.stopFlag, &d.coverFlag, &d.vaultFlag, &d.vaultWalls, &d.abilityWalls})
      *prop = &Plain("Prop");
    go.SetActive(true);
    return d;
  }

  // Plays the lessons from the first through `last`, as a player would reach it.
  static void Advance(TutorialManager& d, std::string_view last) {
    for (const char* step : kStepNames) {
      d.gameObject().SendMessage(step);
      if (step == last) return;
    }
    ADD_FAILURE() << "no step " << last;
  }

  // The lesson panels shown, in lesson order.
  static std::vector<std::string> Shown(const TutorialManager& d) {
    std::vector<std::string> out;
    for (const auto& [name, field] : LessonPanels())
      if ((d.*field)->activeSelf()) out.emplace_back(name);
    return out;
  }

  int Criticals() const { return audio_.Played("event:/Critical"); }

  AnalyticsRecorder* events_ = nullptr;

 private:
  RecordedAudio audio_;
};

}  // namespace lc::test
