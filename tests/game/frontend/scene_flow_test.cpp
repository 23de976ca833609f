// The front end's rules, component by component: the scene fade, the match setup (cycling, the
// locked entry, stored values outside their lists), the main menu's tutorial launch, camera
// slides, events and failed sign-in, and the two loading screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/platform_services.h"
#include "engine/store/save_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/audio/register_audio_game.h"
#include "game/core/game_mode.h"
#include "game/frontend/game_level_description.h"
#include "game/frontend/game_setup_manager.h"
#include "game/frontend/loading_manager.h"
#include "game/frontend/menu_manager.h"
#include "game/frontend/register_scene_flow.h"
#include "game/frontend/scene_route.h"
#include "game/frontend/splash_manager.h"
#include "game/frontend/world_panel.h"
#include "game/hud/fading_scene.h"
#include "game/hud/register_hud.h"
#include "game/services/ggs_manager.h"
#include "game/services/register_services.h"
#include "tests/game/analytics_recorder.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

class SceneFlowTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    RegisterUiComponents();
    RegisterHudComponents();
    RegisterServicesComponents();
    RegisterSceneFlowComponents();
    RegisterAudioGameComponents();
    ComponentRegistry::Instance().Register<AnalyticsRecorder, Behaviour>("TestAnalyticsRecorder");
    ui_ = std::make_unique<UiSystem>();
    world().AddSystem(*ui_);
  }
  void TearDown() override {
    world().DestroyAll();
    world().RemoveSystem(*ui_);
    ui_.reset();
    GameWorldTest::TearDown();
  }

  GameObject& Child(GameObject& parent, const char* name) {
    GameObject& go = world().CreateObject(name);
    go.transform().SetParent(&parent.transform(), false);  // as a scene file builds it
    return go;
  }
  template <class T>
  T& ChildWith(GameObject& parent, const char* name) {
    return Child(parent, name).AddComponent<T>();
  }
  void StepSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Step();
  }
  int Logged(std::uint64_t since, std::string_view part) {
    int n = 0;
    for (const auto& l : log::Since(since)) n += l.text.find(part) != std::string::npos;
    return n;
  }

  // A setup panel with a locked entry 0 and the nightclub at 1, started.
  GameSetupManager& MakeSetup() {
    GameObject& panel = world().CreateObject("LevelSelection");
    panel.SetActive(false);
    auto& s = panel.AddComponent<GameSetupManager>();
    s.difficultyStatus = &ChildWith<Text>(panel, "Difficulty");
    s.gameModeStatus = &ChildWith<Text>(panel, "Mode");
    s.stageName = &ChildWith<Text>(panel, "StageName");
    s.stageImage = &ChildWith<Image>(panel, "StageImage");
    s.lockedStageImage = &Child(panel, "Locked");
    s.startButton = &Child(panel, "Start");
    s.rankingsButton = &Child(panel, "Rankings");
    s.tutorialLevel.name = "Tutorial";
    const struct {
      const char* name;
      GameLevels value;
      const char* scene;
    } entries[] = {{"ROOFTOP", GameLevels::NULL_LEVEL, ""},
                   {"XY CLUB", GameLevels::XYCLUB, "Nightclub 1"}};
    for (const auto& e : entries) {
      auto& d = ChildWith<GameLevelDescription>(panel, e.name);
      d.levelValue = e.value;
      d.levelName = e.name;
      d.sceneName = e.scene;
      d.levelScene.name = e.scene;
      s.availableLevels.emplace_back(&d.gameObject());
    }
    panel.SetActive(true);
    Step();
    return s;
  }
  static std::string TextOf(const Ref<Text>& t) { return t ? t->text() : "<none>"; }

  AnalyticsRecorder& Relay() {
    GameObject& relay = world().CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    return relay.AddComponent<AnalyticsRecorder>();
  }

  // The menu with its panels, eleven buttons (each with a canvas group) and a camera.
  MenuManager& MakeMenu() {
    GameObject& camera = world().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition(MenuManager::MainCameraPosition());
    GameObject& go = world().CreateObject("MenuManager");
    go.AddComponent<FadingScene>();
    go.SetActive(false);
    auto& m = go.AddComponent<MenuManager>();
    for (Ref<GameObject>* panel : {&m.mainMenuPanel, &m.levelSelectionPanel, &m.settingsPanel,
                                   &m.extrasPanel, &m.creditsPanel, &m.galleryPanel})
      *panel = &Child(go, "Panel");
    for (Ref<Button>* b : {&m.ExtrasButton, &m.SettingsButton, &m.SafehouseButton, &m.PlayButton,
                           &m.AchievementsButton, &m.QuitButton, &m.CreditsButton, &m.PrivacyButton,
                           &m.HelpButton, &m.GalleryButton, &m.BackButton}) {
      auto& button = ChildWith<Button>(go, "Button");
      button.gameObject().AddComponent<CanvasGroup>();
      *b = &button;
    }
    go.SetActive(true);
    Step();
    return m;
  }
  static bool Usable(const Ref<Button>& b) { return b && b->IsInteractable(); }
  Vec3 CameraAt() { return world().FindWithTag("MainCamera")->transform().position(); }

  std::unique_ptr<UiSystem> ui_;
};

// ---- the splash

TEST_F(SceneFlowTest, TheSplashStartsTheSocialSdkOnceAndReportsEachActivation) {
  store::SaveServices& save = *store::SaveServices::Current();
  platform::PlatformServices services(&save);
  auto activations = [&] {
    save.events().Flush();
    int n = 0;
    for (const store::SocialRow& row : save.events().SocialSince(0)) n += row.tag == "activateApp";
    return n;
  };
  world().CreateObject("Splash").AddComponent<SplashManager>();
  EXPECT_TRUE(services.socialInitialized());
  EXPECT_EQ(activations(), 1);
  // Already running (a splash shown again): the activation is reported, nothing initialised.
  world().CreateObject("Splash again").AddComponent<SplashManager>();
  EXPECT_EQ(activations(), 2);
}

// ---- the scene fade

TEST_F(SceneFlowTest, AFadeUncoversTheNewSceneAndCoversItAgainOncePerFrame) {
  GameObject& go = world().CreateObject("Fade");
  auto& fade = go.AddComponent<FadingScene>();
  EXPECT_EQ(fade.alpha, 1.0f);
  EXPECT_EQ(fade.fadeDirection, -1);
  StepSeconds(0.75f);  // 0.8 per second
  EXPECT_NEAR(fade.alpha, 0.4f, 1e-4);
  // Drawing the overlay again in the same frame does not move the fade.
  fade.OnOverlay();
  fade.OnOverlay();
  EXPECT_NEAR(fade.alpha, 0.4f, 1e-4);
  ASSERT_FALSE(ui_->overlay().commands().empty());
  EXPECT_NEAR(ui_->overlay().commands().back().color.a, 0.4f, 1e-4);
  StepSeconds(1.0f);
  EXPECT_EQ(fade.alpha, 0.0f);

  EXPECT_EQ(fade.BeginFade(1), 0.8f);
  StepSeconds(0.75f);
  EXPECT_NEAR(fade.alpha, 0.6f, 1e-4);
  StepSeconds(1.0f);
  EXPECT_EQ(fade.alpha, 1.0f);
}

TEST_F(SceneFlowTest, PanelsStandInTheWorldAndSlideAcrossTheScreenWithTheCamera) {
  GameObject& camera = world().CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  GameObject& root = world().CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  GameObject& main = Child(root, "MainMenu");
  auto& mainRect = main.AddComponent<RectTransform>();
  main.AddComponent<WorldPanel>();
  // A panel that is a canvas of its own moves its children: the canvas always covers the screen.
  GameObject& settings = world().CreateObject("SettingsPanel");
  settings.SetActive(false);
  settings.AddComponent<RectTransform>();
  settings.AddComponent<Canvas>();
  auto& rows = ChildWith<RectTransform>(settings, "Rows");
  rows.SetAnchoredPosition(Vec2(0, 40));
  settings.AddComponent<WorldPanel>().worldX = 5.5f;
  settings.SetActive(true);
  Step();
  EXPECT_EQ(mainRect.anchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(rows.anchoredPosition(), Vec2(540, 40));  // one screen to the right
  camera.transform().SetPosition(Vec3(2.75f, 0, -1));
  Step();
  EXPECT_EQ(mainRect.anchoredPosition(), Vec2(-270, 0));
  EXPECT_EQ(rows.anchoredPosition(), Vec2(270, 40));
  camera.transform().SetPosition(Vec3(5.5f, 0, -1));
  Step();
  EXPECT_EQ(rows.anchoredPosition(), Vec2(0, 40));
}

// ---- the match setup

TEST_F(SceneFlowTest, SetupStartsOnTheNightclubEasySurvivalAndCyclesEveryChoice) {
  GameSetupManager& s = MakeSetup();
  EXPECT_EQ(s.currentLevelIndex(), 1);
  EXPECT_EQ(TextOf(s.stageName), "XY CLUB");
  EXPECT_EQ(TextOf(s.difficultyStatus), "labelDifficultyEasy");  // no tables: the key
  EXPECT_EQ(TextOf(s.gameModeStatus), "labelGameModeSurvival");

  s.CycleLevelForward();  // past the last entry: the first
  EXPECT_EQ(s.currentLevelIndex(), 0);
  EXPECT_EQ(prefs().GetInt("GameLevelSelected", -1), 0);
  s.CycleLevelBackward();  // before the first: the last
  EXPECT_EQ(s.currentLevelIndex(), 1);
  EXPECT_EQ(prefs().GetInt("GameLevelSelected", -1), 1);

  const std::vector<int> difficulties = {1, 2, 0, 1};
  for (int expected : difficulties) {
    s.ToggleDifficulty();
    EXPECT_EQ(prefs().GetInt("GameDifficulty", -1), expected);
  }
  s.ToggleGameMode();
  EXPECT_EQ(prefs().GetInt("GameMode", -1), 1);
  EXPECT_EQ(TextOf(s.gameModeStatus), "labelGameModeKillAll");
  GameMode& mode = GameMode::Instance();
  EXPECT_EQ(mode.modeValue, GameModes::CLEAN_HOUSE);
  EXPECT_EQ(mode.modeDifficulty, GameDifficulty::NORMAL);
  EXPECT_EQ(mode.currentGameSceneName, "XY CLUB");
  EXPECT_EQ(mode.currentSceneFilename, "Nightclub 1");
  s.ToggleGameMode();
  EXPECT_EQ(prefs().GetInt("GameMode", -1), 0);
}

TEST_F(SceneFlowTest, ALockedEntryIsStoredButCannotBePlayed) {
  GameSetupManager& s = MakeSetup();
  EXPECT_TRUE(s.startButton->activeSelf());
  EXPECT_FALSE(s.lockedStageImage->activeSelf());
  s.CycleLevelBackward();
  EXPECT_EQ(prefs().GetInt("GameLevelSelected", -1), 0);
  EXPECT_EQ(TextOf(s.stageName), "labelLockedLevel");
  EXPECT_FALSE(s.startButton->activeSelf());
  EXPECT_FALSE(s.rankingsButton->activeSelf());
  EXPECT_TRUE(s.lockedStageImage->activeSelf());
  s.CycleLevelForward();
  EXPECT_EQ(TextOf(s.stageName), "XY CLUB");
  EXPECT_TRUE(s.startButton->activeSelf() && s.rankingsButton->activeSelf());
}

TEST_F(SceneFlowTest, StoredChoicesOutsideTheirListsFallBackToTheirDefaults) {
  const struct {
    const char* key;
    int stored;
  } cases[] = {{"GameLevelSelected", 2}, {"GameLevelSelected", -1}, {"GameDifficulty", 5},
               {"GameDifficulty", -3},   {"GameMode", 2},           {"GameMode", 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    prefs().SetInt(c.key, c.stored);
    const std::uint64_t since = log::NextIndex();
    GameSetupManager& s = MakeSetup();
    EXPECT_EQ(Logged(since, std::string("stored \"") + c.key + "\""), 1);
    EXPECT_EQ(s.currentLevelIndex(), 1);
    EXPECT_EQ(s.currentDifficultyValue(), 0);
    EXPECT_EQ(s.currentGameModeValue(), 0);
    EXPECT_EQ(TextOf(s.difficultyStatus), "labelDifficultyEasy");
    // Opening the panel stores what it shows, so the match and its leaderboard agree.
    s.UpdateLevelSelectionLabels();
    EXPECT_EQ(GGSManager::SelectionKey(), "1,0,0");
    s.ToggleDifficulty();
    EXPECT_EQ(prefs().GetInt("GameDifficulty", -1), 1);
    world().Destroy(s.gameObject());
    prefs().DeleteAll();
    Step();
  }
}

// ---- the main menu

TEST_F(SceneFlowTest, TheTutorialLaunchStoresWhatItOverrides) {
  const struct {
    int orientation, flipped, inverted, cameFromPlay;
    int revertPortrait, revertFlip, revertInvert;
  } cases[] = {{1, 0, 0, 1, 1, 1, 1}, {0, 1, 1, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    prefs().SetInt("Orientation", c.orientation);
    prefs().SetInt("FlippedHUD", c.flipped);
    prefs().SetInt("InvertedHUD", c.inverted);
    MakeSetup();
    MenuManager& menu = MakeMenu();
    const std::uint64_t since = log::NextIndex();
    menu.TutorialCallback(c.cameFromPlay);
    EXPECT_EQ(prefs().GetInt("RevertFromPortrait", -1), c.revertPortrait);
    EXPECT_EQ(prefs().GetInt("RevertFromFlip", -1), c.revertFlip);
    EXPECT_EQ(prefs().GetInt("RevertFromInvert", -1), c.revertInvert);
    EXPECT_EQ(prefs().GetInt("Orientation", -1), 0);
    EXPECT_EQ(prefs().GetInt("FlippedHUD", -1), 1);
    EXPECT_EQ(prefs().GetInt("InvertedHUD", -1), 1);
    EXPECT_EQ(prefs().GetInt("SeeingFirstTimeTutorial", -1), c.cameFromPlay);
    EXPECT_EQ(Logged(since, "coming from Play: " + std::to_string(c.cameFromPlay)), 1);
    GameMode& mode = GameMode::Instance();
    EXPECT_TRUE(mode.isTutorial);
    EXPECT_EQ(mode.modeValue, GameModes::TUTORIAL);
    EXPECT_EQ(mode.currentSceneFilename, "Tutorial");
    // The scene changes once the fade is over, not before.
    StepSeconds(0.75f);
    EXPECT_EQ(Logged(since, "\"LoadingScene\" is not loaded"), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(Logged(since, "\"LoadingScene\" is not loaded"), 1);
    mode.isTutorial = false;
    world().DestroyAll();
    prefs().DeleteAll();
  }
}

TEST_F(SceneFlowTest, SidePanelsShowWhenTheCameraArrivesAndBackGivesTheMenuBackFirst) {
  AnalyticsRecorder& events = Relay();
  MakeSetup();
  MenuManager& m = MakeMenu();
  EXPECT_FALSE(m.settingsPanel->activeSelf());
  EXPECT_FALSE(m.extrasPanel->activeSelf());

  auto& tutorial = ChildWith<Button>(*m.mainMenuPanel, "TutorialButton");
  tutorial.gameObject().AddComponent<CanvasGroup>();
  m.SettingsCallback();
  EXPECT_FALSE(Usable(m.PlayButton));
  EXPECT_FALSE(tutorial.IsInteractable());  // the panel's other buttons go with the six
  StepSeconds(0.5f);
  EXPECT_FALSE(m.settingsPanel->activeSelf());
  StepSeconds(0.55f);
  EXPECT_TRUE(m.settingsPanel->activeSelf());
  EXPECT_EQ(CameraAt(), MenuManager::MainCameraPosition() + Vec3(5.5f, 0, 0));

  m.BackCallback();
  EXPECT_FALSE(m.settingsPanel->activeSelf());
  StepSeconds(0.75f);
  EXPECT_FALSE(Usable(m.PlayButton));
  StepSeconds(0.1f);
  EXPECT_TRUE(Usable(m.PlayButton));  // before the camera is back
  EXPECT_TRUE(tutorial.IsInteractable());
  EXPECT_NE(CameraAt(), MenuManager::MainCameraPosition());
  StepSeconds(0.2f);
  EXPECT_EQ(CameraAt(), MenuManager::MainCameraPosition());

  m.ExtrasCallback();
  StepSeconds(1.05f);
  EXPECT_TRUE(Usable(m.CreditsButton));
  m.CreditsCallback();
  EXPECT_FALSE(Usable(m.CreditsButton));
  StepSeconds(0.45f);
  EXPECT_TRUE(m.creditsPanel->activeSelf());
  m.BackCallback();  // the page closes; the camera stays on the extras
  EXPECT_FALSE(m.creditsPanel->activeSelf());
  EXPECT_TRUE(Usable(m.CreditsButton));
  StepSeconds(0.5f);
  EXPECT_EQ(CameraAt(), MenuManager::MainCameraPosition() - Vec3(5.5f, 0, 0));
  m.BackCallback();
  StepSeconds(1.05f);
  EXPECT_EQ(CameraAt(), MenuManager::MainCameraPosition());
  EXPECT_FALSE(m.extrasPanel->activeSelf());
  m.GalleryCallback();
  m.SupporterPageCallback();
  m.AchievementsCallback();
  EXPECT_FALSE(world().quitRequested());
  m.QuitCallback();  // the runners end the run after this frame
  EXPECT_TRUE(world().quitRequested());

  EXPECT_EQ(events.names,
            (std::vector<std::string>{"settingsMainMenuButtonPressed", "backButtonPressed",
                                      "extrasMainMenuButtonPressed", "creditsButtonPressed",
                                      "backButtonPressed", "backButtonPressed"}));
}

// Play is usable before the camera is back from a side panel: the slide's end must not bring
// the main menu back over the setup the player has gone on to, nor an earlier slide's panel
// over a later one.
TEST_F(SceneFlowTest, ASlideThatArrivesAfterThePlayerMovedOnShowsNothing) {
  MakeSetup();
  MenuManager& m = MakeMenu();
  m.SettingsCallback();
  StepSeconds(1.05f);
  m.BackCallback();
  StepSeconds(0.85f);
  ASSERT_TRUE(Usable(m.PlayButton));
  m.LevelSelectionCallback();
  StepSeconds(0.3f);
  EXPECT_EQ(CameraAt(), MenuManager::MainCameraPosition());
  EXPECT_TRUE(m.levelSelectionPanel->activeSelf());
  EXPECT_FALSE(m.mainMenuPanel->activeSelf());

  m.LeaveLevelSelectionCallback();
  EXPECT_TRUE(m.mainMenuPanel->activeSelf());
  m.SettingsCallback();
  StepSeconds(0.5f);
  m.BackCallback();  // half way: the settings slide is overtaken by the way back
  StepSeconds(1.2f);
  EXPECT_FALSE(m.settingsPanel->activeSelf());
  EXPECT_TRUE(m.mainMenuPanel->activeSelf());
}

TEST_F(SceneFlowTest, AFailedSignInShowsNoRankingsAndTheNextPressTriesAgain) {
  AnalyticsRecorder& events = Relay();
  MakeSetup();
  MenuManager& m = MakeMenu();
  CloseSaves();  // no save database: no local profile to sign in to
  const std::uint64_t since = log::NextIndex();
  m.LeaderboardsCallback();
  m.LeaderboardsCallback();
  EXPECT_EQ(Logged(since, "user authenticated? False"), 2);
  EXPECT_EQ(Logged(since, "Logging in; Failed"), 2);
  EXPECT_EQ(Logged(since, "Logging in; Success!"), 0);
  EXPECT_FALSE(GGSManager::Instance().IsSignedIn());
  EXPECT_EQ(events.Count("rankingsMainMenuButtonPressed"), 2);
}

// ---- the tips loading screen

TEST_F(SceneFlowTest, TheTipsScreenTypesItsMessageAndWrapsItsPages) {
  GameObject& go = world().CreateObject("Tips");
  go.SetActive(false);
  auto& tips = go.AddComponent<LoadingManager>();
  for (int i = 0; i < 30; ++i) tips.LoadingPanels.emplace_back(&Child(go, "Page"));
  auto& label = ChildWith<Text>(go, "Message");
  label.SetText("AB");
  tips.LoadingLabel = &label;
  go.SetActive(true);
  Step();  // the first letter, then one frame and 0.2 s for each
  EXPECT_EQ(label.text(), "A");
  StepSeconds(0.25f);
  EXPECT_EQ(label.text(), "AB");
  StepSeconds(0.25f);
  EXPECT_EQ(label.text(), "A");  // started over

  tips.LeftCallback();
  EXPECT_EQ(tips.pageIndex(), 29);
  EXPECT_FALSE(tips.LoadingPanels[29]->activeSelf());
  StepSeconds(0.65f);
  EXPECT_TRUE(tips.LoadingPanels[29]->activeSelf());
  tips.RightCallback();
  EXPECT_EQ(tips.pageIndex(), 0);
  StepSeconds(0.65f);
  EXPECT_TRUE(tips.LoadingPanels[0]->activeSelf());
  EXPECT_FALSE(tips.LoadingPanels[29]->activeSelf());
}

// A request reaches only the scene it names, once; one that a load elsewhere left behind is
// cleared by the next scene that asks, so it never reaches a later one.
TEST_F(SceneFlowTest, ASceneRouteRequestIsTakenOnceAndOnlyByItsScene) {
  using Purpose = SceneRoute::Purpose;
  EXPECT_EQ(SceneRoute::Take("MenuScene"), Purpose::None);  // nothing was ever asked
  SceneRoute::Request("TipsLoadingScene", Purpose::Help);
  EXPECT_EQ(SceneRoute::Take("TipsLoadingScene"), Purpose::Help);
  EXPECT_EQ(SceneRoute::Take("TipsLoadingScene"), Purpose::None);
  SceneRoute::Request("TipsLoadingScene", Purpose::Help);
  EXPECT_EQ(SceneRoute::Take("MenuScene"), Purpose::None);
  EXPECT_EQ(SceneRoute::Take("TipsLoadingScene"), Purpose::None);
}

TEST_F(SceneFlowTest, AnEmptyLoadingMessageIsNotTyped) {
  GameObject& go = world().CreateObject("Tips");
  go.SetActive(false);
  auto& tips = go.AddComponent<LoadingManager>();
  auto& label = ChildWith<Text>(go, "Message");
  tips.LoadingLabel = &label;
  const std::uint64_t since = log::NextIndex();
  go.SetActive(true);
  StepSeconds(0.5f);
  EXPECT_EQ(label.text(), "");
  EXPECT_EQ(Logged(since, "the loading message is empty"), 1);
}

}  // namespace
}  // namespace lc::test
