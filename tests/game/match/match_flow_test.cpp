// The match screen in play: the HUD buttons as bound in the level's data, pause and quick start
// by the time scale, the ways out of the match and what they do to the stored settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/audio_snapshot_manager.h"
#include "game/core/game_mode.h"
#include "game/core/match_text_targets.h"
#include "game/services/analytics_event.h"
#include "game/services/leaderboard_screen.h"
#include "tests/game/match/match_test_world.h"

namespace lc::test {
namespace {

// Sits on the analytics relay's object and notes, in order, the name of each event sent there.
// Reflect binds the message to LogEvent.
class EventRecorder : public Behaviour {
 public:
  std::vector<std::string> names;
  // The name is copied into a string, so the record does not depend on the event's lifetime.
  void LogEvent(const AnalyticsEvent& e) { names.emplace_back(e.name.view()); }
  static void Reflect(TypeBuilder<EventRecorder>& t) { t.On(kLogEvent, &EventRecorder::LogEvent); }
};

// Stands in for the settings component. The optional stays empty until the texts are handed over,
// which tells "not called" apart from "called with unset references".
class SettingsTarget : public Behaviour, public PauseStatusTextTarget {
 public:
  std::optional<PauseStatusTexts> texts;
  void TakePauseStatusTexts(const PauseStatusTexts& t) override { texts = t; }
};

// The same for the results texts. PanelTextsAreHandedToTheSettingsAndScoreComponents puts it on
// the manager's own object.
class ScoreTarget : public Behaviour, public ResultTextTarget {
 public:
  std::optional<ResultTexts> texts;
  void TakeResultTexts(const ResultTexts& t) override { texts = t; }
};

class MatchFlowTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    auto& r = ComponentRegistry::Instance();
    // These names are the ones the HandOff scene's JSON uses to create the components.
    r.Register<EventRecorder, Behaviour>("TestEventRecorder");
    r.Register<SettingsTarget, Behaviour>("TestSettingsTarget");
    r.Register<ScoreTarget, Behaviour>("TestScoreTarget");
  }

  // The level after its first frame, with its analytics relay also recording what it is sent.
  GameManager* Start() {
    // Returns null when the level fails to load, so each test asserts the result before using it.
    GameManager* m = Load();
    if (!m) return nullptr;
    GameObject* relay = world().FindWithTag("AnalyticsManager");
    if (!relay) {
      relay = &world().CreateObject("Analytics");
      relay->SetTag("AnalyticsManager");
    }
    // A new recorder is added on each call and `events_` moves to it, so a test that starts the
    // level twice begins with an empty list.
    events_ = &relay->AddComponent<EventRecorder>();
    Step();
    return m;
  }

  // Clicks a button below `root` as a finger would (the click goes through its data binding).
  static void Press(const Ref<GameObject>& root, std::string_view path) {
    // A failed assert leaves only this function, not the test that called it, so the test runs on
    // after a failed press.
    ASSERT_TRUE(root);
    Transform* t = root->transform().Find(path);
    ASSERT_TRUE(t) << path;
    Button* b = t->gameObject().GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    EXPECT_TRUE(b->Click()) << path << " is not interactable";
  }

  // Looks at the object's own flag and ignores its parents. An unset or destroyed reference counts
  // as not shown.
  static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
  // Not the exact opposite of HudHidden: with some parts on and others off, both are false. The
  // enemies counter is left out here because the game mode decides whether it shows.
  static bool HudShown(const GameManager& m) {
    return Shown(m.pauseButton) && Shown(m.analogButton) && Shown(m.rifleButton) &&
           Shown(m.aimingframe) && Shown(m.fogLayer);
  }
  static bool HudHidden(const GameManager& m) {
    return !Shown(m.pauseButton) && !Shown(m.analogButton) && !Shown(m.rifleButton) &&
           !Shown(m.aimingframe) && !Shown(m.fogLayer) && !Shown(m.enemiesLeftIndicator);
  }
  static bool SnapshotOn(const GameManager& m) {
    return m.pauseSnapshotManager && m.pauseSnapshotManager->IsPlaying();
  }

  // Steps frames until `seconds` of real time have passed.
  void Run(float seconds) { Steps(int(seconds / kFrame + 0.5f)); }

  // Searches from `since` on, so take that index just before the action under test.
  bool Logged(std::uint64_t since, std::string_view part) const {
    for (const log::Line& l : log::Since(since))
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

  EventRecorder* events_ = nullptr;
};

TEST_F(MatchFlowTest, EnemiesLeftCounterShowsOnlyInKillAll) {
  struct Case {
    int mode;
    bool counterShown;
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    prefs().SetInt("GameMode", c.mode);
    // GameMode is shared by the whole process and takes the stored mode in this call, so it has to
    // come before the level starts.
    GameMode::Instance().updateGameModeInfo();
    GameManager* m = Start();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(HudShown(*m));
    EXPECT_EQ(Shown(m->enemiesLeftIndicator), c.counterShown) << "mode " << c.mode;
    // Hiding the HUD and showing it again must not bring up the counter in a mode that has none.
    m->ToggleHudItems(false);
    EXPECT_TRUE(HudHidden(*m));
    m->ToggleHudItems(true);
    EXPECT_EQ(Shown(m->enemiesLeftIndicator), c.counterShown) << "mode " << c.mode;
  }
}

TEST_F(MatchFlowTest, PauseHoldsTheGameAtOnceAndResumeGivesItBack) {
  GameManager* m = Start();
  ASSERT_NE(m, nullptr);
  Press(m->activeHUD, "PauseButton");
  EXPECT_TRUE(m->IsPaused());
  // No frame has run since the click, so the time scale must drop within the click itself.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown(m->PausePanel));
  EXPECT_TRUE(HudHidden(*m));
  EXPECT_TRUE(SnapshotOn(*m));
  const double held = Time::time();
  // Frames still run for half a second, but with a time scale of zero they add nothing to game
  // time. That is why the comparison is exact.
  Run(0.5f);
  EXPECT_EQ(Time::time(), held);

  Press(m->PausePanel, "Resume");
  EXPECT_FALSE(m->IsPaused());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown(m->PausePanel));
  EXPECT_TRUE(HudShown(*m));
  EXPECT_FALSE(SnapshotOn(*m));
}

TEST_F(MatchFlowTest, QuickStartHoldsTheGameOnlyAfterOneSecondOfGameTime) {
  GameManager* m = Start();
  ASSERT_NE(m, nullptr);
  Press(m->activeHUD, "PauseButton/QuickstartButton");
  // The match already counts as paused here, although its time runs on for another second.
  EXPECT_TRUE(m->IsPaused());
  EXPECT_TRUE(Shown(m->QuickstartPanel));
  EXPECT_TRUE(HudHidden(*m));
  EXPECT_TRUE(SnapshotOn(*m));
  // The two runs end at 0.9 s and 1.1 s, on either side of the one-second mark, with room for
  // frame rounding.
  Run(0.9f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Run(0.2f);
  EXPECT_EQ(Time::timeScale(), 0.0f);

  Press(m->QuickstartPanel, "Panel/Close");
  EXPECT_FALSE(m->IsPaused());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown(m->QuickstartPanel));
  EXPECT_TRUE(HudShown(*m));
  EXPECT_FALSE(SnapshotOn(*m));

  // Closed within its first second, the panel's wait must not freeze the game afterwards.
  Press(m->activeHUD, "PauseButton/QuickstartButton");
  // Closed after 0.5 s and then run for 1 s more, which goes past the moment when the first wait
  // would have ended.
  Run(0.5f);
  Press(m->QuickstartPanel, "Panel/Close");
  Run(1.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(m->IsPaused());
}

TEST_F(MatchFlowTest, QuittingTheTutorialGivesBackWhatItsLaunchForced) {
  // A landscape, flipped, inverted player whose settings the tutorial launch overrode.
  prefs().SetInt("Orientation", 0);
  prefs().SetInt("FlippedHUD", 1);
  prefs().SetInt("InvertedHUD", 1);
  // Each flag says that the launch replaced the matching setting. Quitting has to turn 0, 1, 1
  // above into 1, 0, 0 and clear the flags.
  prefs().SetInt("RevertFromPortrait", 1);
  prefs().SetInt("RevertFromFlip", 1);
  prefs().SetInt("RevertFromInvert", 1);
  GameMode::Instance().isTutorial = true;
  GameManager* m = Start();
  ASSERT_NE(m, nullptr);
  Press(m->activeHUD, "PauseButton");
  Press(m->PausePanel, "Quit");

  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(prefs().GetInt("Orientation", -1), 1);
  EXPECT_EQ(prefs().GetInt("FlippedHUD", -1), 0);
  EXPECT_EQ(prefs().GetInt("InvertedHUD", -1), 0);
  for (const char* key : {"RevertFromPortrait", "RevertFromFlip", "RevertFromInvert"})
    EXPECT_EQ(prefs().GetInt(key, -1), 0) << key;
  EXPECT_FALSE(GameMode::Instance().isTutorial);
  // The screen turns to portrait for the menu although the stored orientation is landscape again.
  EXPECT_EQ(Screen::Current().orientation, ScreenOrientation::Portrait);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The settings and time scale are checked straight after the click, but the new scene is in
  // place only after a frame.
  Step();
  EXPECT_EQ(ActiveSceneName(), "MenuScene");
}

TEST_F(MatchFlowTest, QuittingAMatchTouchesNoStoredSettingButTurnsTheScreen) {
  // RevertFromPortrait is set although no tutorial is running, so a quit that restores settings
  // regardless of mode would be caught.
  const std::vector<std::pair<const char*, int>> stored{
      {"Orientation", 1}, {"FlippedHUD", 0}, {"InvertedHUD", 0}, {"RevertFromPortrait", 1}};
  for (const auto& [key, value] : stored) prefs().SetInt(key, value);
  GameManager* m = Start();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Screen::Current().orientation, ScreenOrientation::LandscapeLeft);
  Press(m->activeHUD, "PauseButton");
  Press(m->PausePanel, "Quit");
  Step();

  EXPECT_EQ(ActiveSceneName(), "MenuScene");
  EXPECT_EQ(Screen::Current().orientation, ScreenOrientation::Portrait);
  for (const auto& [key, value] : stored) EXPECT_EQ(prefs().GetInt(key, -1), value) << key;
  // The keys must not even be created, which reading them with a default would not reveal.
  for (const char* key : {"RevertFromFlip", "RevertFromInvert", "SeeingFirstTimeTutorial"})
    EXPECT_FALSE(prefs().HasKey(key)) << key;
}

TEST_F(MatchFlowTest, SkippingTheTutorialLeadsOnByHowItWasEntered) {
  struct Case {
    int seeingFirstTime;
    const char* scene;
  };
  // The first case goes on to the match, the second returns to the menu. Everything is stored
  // again on each pass because skipping changes it.
  for (const Case c : {Case{1, "LoadingScene"}, Case{0, "MenuScene"}}) {
    SCOPED_TRACE(c.scene);
    prefs().SetInt("SeeingFirstTimeTutorial", c.seeingFirstTime);
    prefs().SetInt("GameMode", 1);
    prefs().SetInt("GameDifficulty", 2);
    prefs().SetInt("RevertFromPortrait", 1);
    prefs().SetInt("Orientation", 0);
    GameMode::Instance().isTutorial = true;
    GameMode::Instance().updateGameModeInfo();
    GameManager* m = Start();
    ASSERT_NE(m, nullptr);
    m->SkipCallback();
    // Compares the whole list, so a second event or a repeated one fails as well.
    EXPECT_EQ(events_->names, std::vector<std::string>{"SkipTutorial"});
    Step();
    EXPECT_EQ(ActiveSceneName(), c.scene);
    GameMode& mode = GameMode::Instance();
    EXPECT_FALSE(mode.isTutorial);
    // Either way the player's orientation comes back; on the way to the match the stored mode
    // and difficulty take effect again.
    EXPECT_EQ(prefs().GetInt("Orientation"), 1);
    EXPECT_EQ(prefs().GetInt("RevertFromPortrait"), 0);
    // On the way to the match the stored 1 and 2 become CLEAN_HOUSE and HARD, and the screen takes
    // the restored landscape. The menu is shown in portrait instead.
    if (c.seeingFirstTime) {
      EXPECT_EQ(mode.modeValue, GameModes::CLEAN_HOUSE);
      EXPECT_EQ(mode.modeDifficulty, GameDifficulty::HARD);
      EXPECT_EQ(Screen::Current().orientation, ScreenOrientation::LandscapeLeft);
    } else {
      EXPECT_EQ(Screen::Current().orientation, ScreenOrientation::Portrait);
    }
  }
}

TEST_F(MatchFlowTest, LosingFocusPausesARunningMatchAndRegainingItDoesNotResume) {
  GameManager* m = Start();
  ASSERT_NE(m, nullptr);
  // The pause must happen inside this call; no frame runs before the checks.
  world().SetApplicationFocus(false);
  EXPECT_TRUE(m->IsPaused());
  EXPECT_TRUE(Shown(m->PausePanel));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  world().SetApplicationFocus(true);
  Step();
  EXPECT_TRUE(m->IsPaused());

  // Already paused: a second loss changes nothing.
  world().SetApplicationFocus(false);
  EXPECT_TRUE(m->IsPaused());
  Press(m->PausePanel, "Resume");

  // The results panel is up: the match is over and stays as it is.
  m->GameOverPanel->SetActive(true);
  // Sets the HUD up as it is at the end of a match, with the results panel raised by hand.
  m->ToggleHudItems(false);
  world().SetApplicationFocus(false);
  EXPECT_FALSE(m->IsPaused());
  EXPECT_FALSE(Shown(m->PausePanel));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MatchFlowTest, EscapeTogglesThePauseAndClosesTheQuickStartPanel) {
  GameManager* m = Start();
  ASSERT_NE(m, nullptr);
  const int escape = Input::Scancode("Escape");
  // One frame with the key down and one with it up, so that the next tap counts as a new press.
  auto tap = [&] {
    input().InjectKey(escape, true);
    Step();
    input().InjectKey(escape, false);
    Step();
  };
  tap();
  EXPECT_TRUE(m->IsPaused());
  EXPECT_TRUE(Shown(m->PausePanel));
  tap();
  EXPECT_FALSE(m->IsPaused());
  EXPECT_FALSE(Shown(m->PausePanel));

  // Escape has to close this panel without opening the pause panel, so both are checked
  // afterwards.
  m->QuickstartCallback();
  tap();
  EXPECT_FALSE(m->IsPaused());
  EXPECT_FALSE(Shown(m->QuickstartPanel));
  EXPECT_FALSE(Shown(m->PausePanel));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MatchFlowTest, RetryFromThePausePanelRestartsTheLevelRunning) {
  GameManager* first = Start();
  ASSERT_NE(first, nullptr);
  // The reference turns false once its object is destroyed, which proves that the level was really
  // loaded anew. The raw pointer `first` must not be used after the Step.
  const Ref<GameManager> old(first);
  Press(first->activeHUD, "PauseButton");
  Press(first->PausePanel, "Retry");
  Step();
  EXPECT_FALSE(old);
  GameObject* go = world().Find("GameManager");
  ASSERT_NE(go, nullptr);
  GameManager* again = go->GetComponent<GameManager>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ActiveSceneName(), "Nightclub 1");
  EXPECT_FALSE(again->IsPaused());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MatchFlowTest, ResultsPanelButtonsAreBound) {
  GameManager* m = Start();
  ASSERT_NE(m, nullptr);
  m->GameOverPanel->SetActive(true);
  Press(m->GameOverPanel, "Rankings");
  EXPECT_NE(world().FindObjectOfType<LeaderboardScreen>(), nullptr);
  Step();
  EXPECT_EQ(ActiveSceneName(), "Nightclub 1");
  Press(m->GameOverPanel, "Menu");
  Step();
  EXPECT_EQ(ActiveSceneName(), "MenuScene");
}

TEST_F(MatchFlowTest, PanelTextsAreHandedToTheSettingsAndScoreComponents) {
  // A small scene with one layout. The settings object is inactive, so the texts must reach it all
  // the same, while the score target shares the manager's object.
  WriteScene("HandOff", R"({"objects": [
    {"name": "GameManager", "components": [
      {"type": "GameManager", "portraitHUD": "/PortraitHUD"}, {"type": "TestScoreTarget"}]},
    {"name": "Settings", "active": false, "components": [{"type": "TestSettingsTarget"}]},
    {"prefab": "HUD/PortraitHUD"}]})");
  GameManager* m = Load("HandOff");
  ASSERT_NE(m, nullptr);
  auto* settings = world().FindObjectOfType<SettingsTarget>(true);
  auto* score = m->GetComponent<ScoreTarget>();
  // Both optionals are checked before they are dereferenced below.
  ASSERT_TRUE(settings && settings->texts && score && score->texts);

  // Gives null for a missing path and also finds texts on inactive objects, as both panels are
  // closed.
  auto at = [](const Ref<GameObject>& panel, std::string_view path) {
    Transform* t = panel->transform().Find(path);
    return t ? t->gameObject().GetComponentInChildren<Text>(true) : nullptr;
  };
  const PauseStatusTexts& p = *settings->texts;
  const std::vector<std::pair<const Ref<Text>*, const char*>> pause{
      {&p.audioStatus, "Audio/AudioButton"},
      {&p.autoMoveStatus, "AutoMove/AutoMoveButton"},
      {&p.orientationStatus, "Orientation/OrientationButton"},
      {&p.sfxStatus, "SFX/SFXButton"},
      {&p.vibrateStatus, "Vibrate/VibrateButton"},
      {&p.language, "Language/LanguageButton"}};
  for (const auto& [text, path] : pause) {
    // Without this check, an unset reference and a missing text would both be null and compare as
    // equal.
    ASSERT_TRUE(*text) << path;
    EXPECT_EQ(text->Get(), at(m->PausePanel, path)) << path;
  }
  const ResultTexts& r = *score->texts;
  // The names do not match throughout: MatchTimeResult is filled from the object called
  // GameplayResult.
  const std::vector<std::pair<const Ref<Text>*, const char*>> results{
      {&r.ScoreResult, "ScoreResult"},
      {&r.EnemiesKilledResult, "EnemiesKilledResult"},
      {&r.EnemyTypeResult, "EnemyTypeResult"},
      {&r.MatchTimeResult, "GameplayResult"}};
  for (const auto& [text, path] : results) {
    ASSERT_TRUE(*text) << path;
    EXPECT_EQ(text->Get(), at(m->GameOverPanel, path)) << path;
  }
}

}  // namespace
}  // namespace lc::test
