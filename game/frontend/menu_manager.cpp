#include "game/frontend/menu_manager.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/store/save_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_mode.h"
#include "game/frontend/game_setup_manager.h"
#include "game/frontend/menu_helpers.h"
#include "game/frontend/scene_change.h"
#include "game/frontend/scene_route.h"
#include "game/frontend/stored_settings.h"
#include "game/services/analytics_event.h"
#include "game/services/ggs_manager.h"

namespace lc {
namespace {

float SmoothStep01(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// Switches a menu button off and on again, shows it at `alpha` and lets presses through or not.
void ResetButton(Button* button, float alpha, bool interactable) {
  if (!button) return;
  button->SetEnabled(false);
  button->SetEnabled(true);
  if (auto* group = button->GetComponent<CanvasGroup>()) {
    group->alpha = alpha;
    group->interactable = interactable;
  }
  if (auto* animator = button->GetComponent<Animator>()) animator->SetTrigger("Normal");
}

void ShowLeaderboard() {
  GGSManager::Instance().ShowLeaderboardUI();
}

}  // namespace

float MenuSlideEase(float t) {
  return SmoothStep01(SmoothStep01(t));
}

void MenuManager::Reflect(TypeBuilder<MenuManager>& t) {
  t.Field("mainMenuPanel", &MenuManager::mainMenuPanel);
  t.Field("levelSelectionPanel", &MenuManager::levelSelectionPanel);
  t.Field("settingsPanel", &MenuManager::settingsPanel, "to the right of the main menu");
  t.Field("extrasPanel", &MenuManager::extrasPanel, "to the left of the main menu");
  t.Field("creditsPanel", &MenuManager::creditsPanel);
  t.Field("galleryPanel", &MenuManager::galleryPanel);
  t.Field("cameraOffset", &MenuManager::cameraOffset, "world units between panel positions");
  t.Field("ExtrasButton", &MenuManager::ExtrasButton);
  t.Field("SettingsButton", &MenuManager::SettingsButton);
  t.Field("SafehouseButton", &MenuManager::SafehouseButton);
  t.Field("PlayButton", &MenuManager::PlayButton);
  t.Field("AchievementsButton", &MenuManager::AchievementsButton);
  t.Field("QuitButton", &MenuManager::QuitButton);
  t.Field("CreditsButton", &MenuManager::CreditsButton);
  t.Field("PrivacyButton", &MenuManager::PrivacyButton);
  t.Field("HelpButton", &MenuManager::HelpButton);
  t.Field("GalleryButton", &MenuManager::GalleryButton);
  t.Field("BackButton", &MenuManager::BackButton);
  t.Method("LevelSelectionCallback", &MenuManager::LevelSelectionCallback);
  t.Method("LeaveLevelSelectionCallback", &MenuManager::LeaveLevelSelectionCallback);
  t.Method("PlayCallback", &MenuManager::PlayCallback);
  t.Method("TutorialCallback", &MenuManager::TutorialCallbackMethod);
  t.Method("SettingsCallback", &MenuManager::SettingsCallback);
  t.Method("ExtrasCallback", &MenuManager::ExtrasCallback);
  t.Method("BackCallback", &MenuManager::BackCallback);
  t.Method("CreditsCallback", &MenuManager::CreditsCallback);
  t.Method("GalleryCallback", &MenuManager::GalleryCallback);
  t.Method("PrivacyCallback", &MenuManager::PrivacyCallback);
  t.Method("SupporterPageCallback", &MenuManager::SupporterPageCallback);
  t.Method("HelpCallback", &MenuManager::HelpCallback);
  t.Method("SafehouseCallback", &MenuManager::SafehouseCallback);
  t.Method("CalibrationCallback", &MenuManager::CalibrationCallback);
  t.Method("LeaderboardsCallback", &MenuManager::LeaderboardsCallback);
  t.Method("AchievementsCallback", &MenuManager::AchievementsCallback);
  t.Method("QuitCallback", &MenuManager::QuitCallback);
}

void MenuManager::Start() {
  Screen::Current().RequestOrientation(ScreenOrientation::Portrait);
  World& world = World::Current();
  analyticsManager = world.FindWithTag("AnalyticsManager");
  if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(nullptr);
  if (!Setup()) log::Error("MenuManager: the menu scene has no GameSetupManager");
  SetActiveIfSet(settingsPanel, false);
  SetActiveIfSet(extrasPanel, false);
  // Back from the help: the player left from the extras panel and returns to it, as from its
  // sub-pages, while the scene fades in. No press of the player's: no event and no click.
  const Scene* scene = gameObject().scene();
  if (SceneRoute::Take(scene ? scene->name() : std::string()) == SceneRoute::Purpose::Extras) {
    DismissMainPanel();
    SlideCamera(MainCameraPosition() - Vec3(cameraOffset, 0, 0), extrasPanel);
  }
}

GameSetupManager* MenuManager::Setup() {
  // Found on the first frame; a press that comes before it (a script's) finds it then.
  if (!setupManager) setupManager = World::Current().FindObjectOfType<GameSetupManager>(true);
  return setupManager.Get();
}

void MenuManager::Log(const char* eventName) {
  SendAnalyticsEvent(analyticsManager.Get(), eventName);
}

void MenuManager::PlayMenuEffect() {
  // The effects bus decides whether it is heard.
  AudioManager::Instance().PlaySound("click");
}

void MenuManager::ChangeScene(const char* sceneName) {
  if (leaving_) return;  // the fade is under way: one scene change is enough
  leaving_ = true;
  StartRoutine(FadeOutAndLoad(&gameObject(), sceneName));
}

// ---- match setup and the ways out of the menu

void MenuManager::LevelSelectionCallback() {
  PlayMenuEffect();
  SetActiveIfSet(mainMenuPanel, false);
  slidePanel_.Reset();  // a slide back that is still under way must not show the menu over this
  if (GameSetupManager* setup = Setup()) setup->UpdateLevelSelectionLabels();
  SetActiveIfSet(levelSelectionPanel, true);
}

void MenuManager::LeaveLevelSelectionCallback() {
  PlayMenuEffect();
  SetActiveIfSet(levelSelectionPanel, false);
  SetActiveIfSet(mainMenuPanel, true);
}

void MenuManager::PlayCallback() {
  Log("playMainMenuButtonPressed");
  // Every tutorial launch stores "SeeingFirstTimeTutorial": a player who has never had one
  // learns the controls first, and the tutorial's end takes him on to this match.
  const store::Preferences* prefs = store::CurrentPrefs();
  if (prefs && !prefs->HasKey("SeeingFirstTimeTutorial")) {
    TutorialCallback(1);
    return;
  }
  RequestStoredOrientation();
  PlayMenuEffect();
  ChangeScene("LoadingScene");
}

void MenuManager::TutorialCallback(int cameFromPlay) {
  if (store::StoredInt("Orientation") == 1) {
    StoreSetting("RevertFromPortrait", 1);
    StoreSetting("Orientation", 0);
    Screen::Current().RequestOrientation(ScreenOrientation::Portrait);
  } else {
    StoreSetting("RevertFromPortrait", 0);
  }
  if (store::StoredInt("FlippedHUD") != 0) {
    StoreSetting("RevertFromFlip", 0);
  } else {
    StoreSetting("RevertFromFlip", 1);
    StoreSetting("FlippedHUD", 1);
  }
  if (store::StoredInt("InvertedHUD") != 0) {
    StoreSetting("RevertFromInvert", 0);
  } else {
    StoreSetting("RevertFromInvert", 1);
    StoreSetting("InvertedHUD", 1);
  }
  StoreSetting("SeeingFirstTimeTutorial", cameFromPlay);
  log::Info("coming from Play: {}", cameFromPlay);
  Log("tutorialButtonPressed");
  GameMode& mode = GameMode::Instance();
  // On the way to a match, the tutorial's end goes on to the one selected now.
  if (cameFromPlay != 0) mode.HoldMatchSelection();
  mode.isTutorial = true;
  if (GameSetupManager* setup = Setup()) {
    mode.currentGameScene = setup->tutorialLevel;
    mode.currentSceneFilename = setup->tutorialLevel.name;
  }
  mode.updateGameModeInfo();
  PlayMenuEffect();
  ChangeScene("LoadingScene");
}

void MenuManager::SafehouseCallback() {
  PlayMenuEffect();
  ChangeScene("Safehouse");
}

void MenuManager::CalibrationCallback() {
  PlayMenuEffect();
  ChangeScene("CalibrationScene");
}

void MenuManager::HelpCallback() {
  if (leaving_) return;
  PlayMenuEffect();
  SceneRoute::Request("TipsLoadingScene", SceneRoute::Purpose::Help);
  ChangeScene("TipsLoadingScene");
}

void MenuManager::QuitCallback() {
  log::Info("MenuManager: quitting");
  // The save database commits every write as it happens; what the frame queued is written by
  // the runner's end of frame, and the database closes when the run ends.
  World::Current().RequestQuit();
}

// ---- side panels

void MenuManager::SlideCamera(Vec3 position, const Ref<GameObject>& current) {
  GameObject* camera = World::Current().FindWithTag("MainCamera");
  if (!camera) {
    // Nothing to slide: the panel shows at once.
    log::Warn("MenuManager: the menu scene has no main camera to slide");
    if (current.Get() == extrasPanel.Get()) EnableExtrasPanel(true, 1);
    SetActiveIfSet(current, true);
    return;
  }
  slidePanel_ = current;
  StartRoutine(MoveToPosition(Ref<GameObject>(camera), position, 1.0f, current));
}

Routine MenuManager::MoveToPosition(Ref<GameObject> moving, Vec3 position, float timeToMove,
                                    Ref<GameObject> current) {
  const Vec3 start = moving ? moving->transform().position() : position;
  float t = 0;
  while (t < 1) {
    t += Time::deltaTime() / timeToMove;
    if (GameObject* go = moving.Get())
      go->transform().SetPosition(glm::mix(start, position, MenuSlideEase(t)));
    co_await WaitNextFrame();
  }
  if (current.Get() != slidePanel_.Get()) co_return;
  if (current.Get() && current.Get() == extrasPanel.Get()) EnableExtrasPanel(true, 1);
  SetActiveIfSet(current, true);
}

void MenuManager::SettingsCallback() {
  Log("settingsMainMenuButtonPressed");
  PlayMenuEffect();
  DismissMainPanel();
  SlideCamera(MainCameraPosition() + Vec3(cameraOffset, 0, 0), settingsPanel);
}

void MenuManager::ExtrasCallback() {
  Log("extrasMainMenuButtonPressed");
  PlayMenuEffect();
  DismissMainPanel();
  SlideCamera(MainCameraPosition() - Vec3(cameraOffset, 0, 0), extrasPanel);
}

void MenuManager::CreditsCallback() {
  Log("creditsButtonPressed");
  destPanel = creditsPanel;
  EnableExtrasPanel(false, 0);
  StartRoutine(OpenExtrasPanel(creditsPanel));
}

void MenuManager::GalleryCallback() {
  destPanel = galleryPanel;
  EnableExtrasPanel(false, 0);
  StartRoutine(OpenExtrasPanel(galleryPanel));
}

Routine MenuManager::OpenExtrasPanel(Ref<GameObject> page) {
  co_await WaitSeconds(0.4f);
  SetActiveIfSet(page, true);
}

void MenuManager::BackCallback() {
  Log("backButtonPressed");
  PlayMenuEffect();
  GameObject* page = destPanel.Get();
  if (page && (page == creditsPanel.Get() || page == galleryPanel.Get())) {
    page->SetActive(false);
    destPanel.Reset();
    EnableExtrasPanel(true, 1);
    return;
  }
  SetActiveIfSet(settingsPanel, false);
  EnableExtrasPanel(false, 0);
  SetActiveIfSet(extrasPanel, false);
  SlideCamera(MainCameraPosition(), mainMenuPanel);
  StartRoutine(EnableMainPanelSmoothly());
}

Routine MenuManager::EnableMainPanelSmoothly() {
  co_await WaitSeconds(0.8f);
  EnableMainPanel();
}

void MenuManager::DismissMainPanel() {
  SetMainButtons(0, false);
}

void MenuManager::EnableMainPanel() {
  SetMainButtons(1, true);
}

void MenuManager::SetMainButtons(float alpha, bool interactable) {
  const std::array<const Ref<Button>*, 6> named{&ExtrasButton,       &SettingsButton,
                                                &SafehouseButton,    &PlayButton,
                                                &AchievementsButton, &QuitButton};
  for (const Ref<Button>* b : named) ResetButton(b->Get(), alpha, interactable);
  // The panel's other buttons (tutorial, calibration, rankings) go and come with the six.
  GameObject* panel = mainMenuPanel.Get();
  if (!panel) return;
  std::vector<Button*> all;
  panel->GetComponentsInChildren(all, true);
  for (Button* b : all)
    if (std::none_of(named.begin(), named.end(),
                     [b](const Ref<Button>* n) { return n->Get() == b; }))
      ResetButton(b, alpha, interactable);
}

void MenuManager::EnableExtrasPanel(bool enabled, float alpha) {
  for (const Ref<Button>* b :
       {&CreditsButton, &PrivacyButton, &HelpButton, &GalleryButton, &BackButton})
    ResetButton(b->Get(), alpha, enabled);
}

// ---- outside pages and the game services

void MenuManager::OpenUrlFromConfig(const char* key) {
  platform::PlatformServices* services = platform::PlatformServices::Current();
  if (!services) return;
  const std::string& url = services->ConfigValue(key);
  if (url.empty()) {
    log::Warn("MenuManager: no \"{}\" is configured", key);
    return;
  }
  if (!services->OpenURL(url)) log::Warn("MenuManager: {} could not be opened", url);
}

void MenuManager::PrivacyCallback() {
  Log("privacyButtonPressed");
  OpenUrlFromConfig("privacyPolicyUrl");
}

void MenuManager::SupporterPageCallback() {
  OpenUrlFromConfig("supporterPageUrl");
}

void MenuManager::LeaderboardsCallback() {
  Log("rankingsMainMenuButtonPressed");
  GGSManager& ggs = GGSManager::Instance();
  log::Info("user authenticated? {}", ggs.IsSignedIn() ? "True" : "False");
  if (ggs.IsSignedIn()) {
    ShowLeaderboard();
    return;
  }
  // One callback for every sign-in, as the services keep it.
  static const GGSManager::SignInCallback onSignIn = [](bool success) {
    if (success) {
      log::Info("Logging in; Success!");
      ShowLeaderboard();
    } else {
      log::Info("Logging in; Failed");
    }
  };
  ggs.SignIn(onSignIn);
}

void MenuManager::AchievementsCallback() {
  GGSManager::Instance().ShowAchievementsUI();
}

}  // namespace lc
