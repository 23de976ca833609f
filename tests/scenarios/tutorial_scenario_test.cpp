// The whole tutorial on the real training scene, played with touches only, lesson by lesson.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenarios/scenario_fixture.h"

namespace lc {
namespace {

const std::vector<std::string> kPanels = {"introPanel",
                                          "movePanel",
                                          "moveTipPanel",
                                          "moveStopPanel",
                                          "coverPanel",
                                          "coverExplanationPanel",
                                          "vaultPanel",
                                          "shootPanel",
                                          "shootExplanationPanel",
                                          "ammoCounterPanel",
                                          "reloadPanel",
                                          "automaticFirePanel",
                                          "automaticFireShootPanel",
                                          "pistolPanel",
                                          "armorPanel",
                                          "abilityPanel",
                                          "locatorPanel",
                                          "pursuitPanel",
                                          "enemyAimPanel",
                                          "killPanel",
                                          "symbolPanel",
                                          "scorePanel",
                                          "pausePanel",
                                          "farewellPanel",
                                          "goToGamePanel"};

class TutorialScenario : public ScenarioFixture {
 protected:
  void SetUp() override {
    StartEngine();
    if (HasFatalFailure()) return;
    // Released, the pad stops the player at once: he is walked onto markers.
    SetPref("AutoMove", 1);
    ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "Tutorial"}})["ok"], true);
    Step(3);
  }

  // The panels shown below the active layout's tutorial part.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const std::string& name : kPanels)
      if (ActivePosition(name.c_str()).is_array()) out.push_back(name);
    return out;
  }
  std::string OnlyPanel() {
    const auto shown = Shown();
    return shown.size() == 1 ? shown[0] : "(" + std::to_string(shown.size()) + " panels)";
  }
  void Tap(const Json& at, int finger = 5, int frames = 1) {
    const double x = at[0].get<double>(), y = at[1].get<double>();
    Touch(finger, "began", x, y);
    Step();
    for (int i = 1; i < frames; ++i) {
      Touch(finger, "stationary", x, y);
      Step();
    }
    Touch(finger, "ended", x, y);
    Step(2);
  }
  void TapControl(const char* name, int finger = 5) {
    const Json at = ActivePosition(name);
    ASSERT_TRUE(at.is_array()) << name;
    Tap(at, finger);
  }
  void Continue() { TapControl("Continue"); }
  // Steps until `panel` is the one shown, at most `frames`.
  bool WaitFor(const std::string& panel, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (OnlyPanel() == panel) return true;
      Step();
    }
    return OnlyPanel() == panel;
  }
  // Walks the player with the pad towards (x, z) until he is there or the lesson moves on.
  void WalkTo(double x, double z, int frames = 600) {
    const Json pad = ActivePosition("Analog Pad");
    ASSERT_TRUE(pad.is_array());
    const Json forward = Run({{"cmd", "get"},
                              {"path", "/Player"},
                              {"component", "MobileController"},
                              {"field", "Forward"}})["value"];
    const double fx = forward[0].get<double>(), fz = forward[2].get<double>();
    const std::string lesson = OnlyPanel();
    bool down = false;
    for (int f = 0; f < frames && OnlyPanel() == lesson; ++f) {
      const Json p = Player()["position"];
      const double dx = x - p[0].get<double>(), dz = z - p[2].get<double>();
      const double d = std::hypot(dx, dz);
      if (d < 0.35) break;
      const double r = d > 1 ? 80 : 45;
      // Pad up walks along the camera's forward, pad right 90 degrees to its right.
      const double px = (dx * fz - dz * fx) / d, py = (dx * fx + dz * fz) / d;
      Touch(0, down ? "moved" : "began", pad[0].get<double>() + px * r,
            pad[1].get<double>() + py * r);
      down = true;
      Step();
    }
    Touch(0, "ended", pad[0].get<double>(), pad[1].get<double>());
    Step(2);
  }
  // Whether the part of that name in the portrait layout (the one the tutorial runs in) is on.
  bool Shows(const char* name) {
    const Json found = Run({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found["objects"])
      if (o["path"].get<std::string>().rfind("/PortraitHUD/", 0) == 0) return o["active"];
    return false;
  }
  Json ScreenPoint(const std::string& path) {
    return Run({{"cmd", "screen_point"}, {"path", path}})["point"];
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    const Json answer = Run({{"cmd", "events"}});
    for (const Json& e : answer["events"]) names.push_back(e["name"]);
    return names;
  }
  int Count(const std::vector<std::string>& names, const char* name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  // From the intro to the closing panel, checking each lesson's panel on the way.
  void PlayThrough() {
    ASSERT_EQ(OnlyPanel(), "introPanel");
    ASSERT_EQ(Count(EventNames(), "tutorialStart"), 1);
    Continue();
    ASSERT_EQ(OnlyPanel(), "movePanel");
    Continue();
    ASSERT_EQ(OnlyPanel(), "moveTipPanel");
    Continue();
    // Through the three flags, in an order of our own.
    for (const auto& [x, z] : {std::pair{3.0, -2.0}, {-3.0, -3.0}, {0.0, 0.5}}) WalkTo(x, z);
    ASSERT_EQ(OnlyPanel(), "moveStopPanel");
    WalkTo(0, 2.6);
    ASSERT_TRUE(WaitFor("coverPanel", 150)) << "standing on the stop flag";
    WalkTo(-1.8, 4.35);
    ASSERT_TRUE(WaitFor("coverExplanationPanel", 150)) << "taking the marked cover";
    EXPECT_EQ(Player()["inCover"], true);
    Continue();
    ASSERT_EQ(OnlyPanel(), "vaultPanel");
    WalkTo(4.5, 5.15, 300);  // into cover at the flight cases
    TapControl("Vault", 3);
    Step(60);
    EXPECT_GT(Player()["position"][2].get<double>(), 6.4) << "over the flight cases";
    WalkTo(4.5, 8.4, 300);
    ASSERT_TRUE(WaitFor("shootPanel", 150)) << "on the vault flag";
    Continue();
    ASSERT_EQ(OnlyPanel(), "shootExplanationPanel");

    const Json target = ScreenPoint("/TutorialRoom/Targets/Target 2");
    for (int i = 0; i < 5; ++i) {
      Tap(target, 1);
      Step(30);
    }
    EXPECT_EQ(Player()["clip"], 25);
    ASSERT_EQ(OnlyPanel(), "ammoCounterPanel");
    Continue();
    ASSERT_EQ(OnlyPanel(), "reloadPanel");
    TapControl("ReloadButton", 2);
    ASSERT_TRUE(WaitFor("automaticFirePanel", 200)) << "the reload refilled the clip";
    TapControl("Primary Weapon", 2);
    EXPECT_EQ(Player()["fireMode"], "FullAutomatic");
    ASSERT_EQ(OnlyPanel(), "automaticFireShootPanel");
    const double tx = target[0].get<double>(), ty = target[1].get<double>();
    Touch(1, "began", tx, ty);
    for (int f = 0; f < 400 && OnlyPanel() != "pistolPanel"; ++f) {
      Step();
      Touch(1, "stationary", tx, ty);
    }
    Touch(1, "ended", tx, ty);
    Step(2);
    ASSERT_EQ(OnlyPanel(), "pistolPanel") << "automatic fire emptied the clip";
    TapControl("Secondary Weapon", 2);
    ASSERT_TRUE(WaitFor("armorPanel", 60)) << "the pistol is in hand";
    EXPECT_EQ(Player()["weapon"], 2);
    Continue();
    ASSERT_EQ(OnlyPanel(), "abilityPanel");
    TapControl("Dodge Icon", 4);
    ASSERT_TRUE(WaitFor("locatorPanel", 900)) << "the dodge started and ended";

    // One enemy, which never fires, comes in through the west door.
    Json enemies = State()["enemies"];
    ASSERT_EQ(enemies.size(), 1u);
    const std::string enemy = enemies[0]["path"];
    EXPECT_EQ(Run({{"cmd", "get"},
                   {"path", enemy},
                   {"component", "AIController"},
                   {"field", "Behaviour"}})["value"]["CanFire"],
              false);
    Continue();
    ASSERT_EQ(OnlyPanel(), "pursuitPanel");
    ASSERT_TRUE(WaitFor("enemyAimPanel", 1800)) << "the enemy came into view";
    EXPECT_NEAR(State()["timeScale"].get<double>(), 0.01, 1e-6);
    // The panel points at the enemy, wherever he is on the screen.
    const Json feet = ScreenPoint(enemy);
    const Json placed = ActivePosition("enemyAimPanel");
    EXPECT_NEAR(placed[0].get<double>(), feet[0].get<double>(), 30);
    EXPECT_NEAR(placed[1].get<double>(), feet[1].get<double>(), 30);
    Continue();
    ASSERT_EQ(OnlyPanel(), "killPanel");
    EXPECT_EQ(State()["timeScale"], 1.0);
    std::string body;
    const Json bodies = Run({{"cmd", "find"}, {"tag", "BodyTarget"}});
    for (const Json& o : bodies["objects"])
      if (o["path"].get<std::string>().rfind(enemy + "/", 0) == 0) body = o["path"];
    ASSERT_FALSE(body.empty());
    for (int i = 0; i < 20 && OnlyPanel() == "killPanel"; ++i) {
      Tap(ScreenPoint(body), 1);
      Step(20);
    }
    ASSERT_EQ(OnlyPanel(), "symbolPanel") << "the enemy is dead";
    EXPECT_NEAR(State()["timeScale"].get<double>(), 0.01, 1e-6);
    Continue();
    ASSERT_EQ(OnlyPanel(), "scorePanel");
    EXPECT_EQ(State()["timeScale"], 1.0);
    EXPECT_TRUE(Shows("SkipButton"));
    Continue();
    ASSERT_EQ(OnlyPanel(), "pausePanel");
    EXPECT_FALSE(Shows("SkipButton"));
    EXPECT_TRUE(Shows("PauseButton"));
    Continue();

    const auto names = EventNames();
    for (const char* e :
         {"analogTouched", "playerInputTraversal", "semiAutoShotMiss", "playerReload",
          "fireModeChange", "autoShotMiss", "weaponChange", "playerInputAbility", "enemyDeath"})
      EXPECT_GE(Count(names, e), 1) << e;
  }
};

// Paused in a lesson, the pause panel lies over the lesson's panel and the tutorial's buttons:
// a tap where the lesson's continue button shows goes to the pause panel, and every settings row
// takes taps.
TEST_F(TutorialScenario, PausedTheSettingsRowsLieOverTheLessonsPanels) {
  ASSERT_EQ(OnlyPanel(), "introPanel");
  const Json underneath = ActivePosition("Continue");
  ASSERT_TRUE(underneath.is_array());
  ASSERT_EQ(Run({{"cmd", "call"},
                 {"path", "/GameManager"},
                 {"component", "GameManager"},
                 {"method", "PauseCallback"}})["ok"],
            true);
  Step(2);
  Tap(underneath);
  EXPECT_EQ(OnlyPanel(), "introPanel") << "the lesson went on under the pause panel";
  struct Row {
    const char* button;
    const char* key;
    Json after;
  };
  for (const Row& r :
       {Row{"AudioButton", "AudioMuted", 1}, Row{"SFXButton", "SfxMuted", 1},
        Row{"VibrateButton", "VibrateOff", 1}, Row{"FrameRateCapButton", "FrameRateCap", 120},
        Row{"RenderScaleButton", "RenderScale", "0.5"}}) {
    SCOPED_TRACE(r.button);
    TapControl(r.button);
    EXPECT_EQ(Run({{"cmd", "get_pref"}, {"key", r.key}})["value"], r.after);
  }
  EXPECT_EQ(OnlyPanel(), "introPanel");  // still there for when the game resumes
}

TEST_F(TutorialScenario, ALessonAtATimeToTheEndThenBackToTheMenuWhenChosenOnItsOwn) {
  PlayThrough();
  if (HasFatalFailure()) return;
  ASSERT_EQ(OnlyPanel(), "farewellPanel");
  TapControl("Button");
  Step(5);
  EXPECT_EQ(Count(EventNames(), "tutorialEnd"), 1);
  EXPECT_EQ(State()["timeScale"], 1.0);
  if (std::filesystem::exists(std::filesystem::path(LC_SOURCE_DIR) /
                              "content/scenes/MenuScene.json")) {
    EXPECT_EQ(State()["scene"], "MenuScene");
  }
}

class FirstPlayScenario : public ScenarioFixture {
 protected:
  Json Pref(const char* key) { return Run({{"cmd", "get_pref"}, {"key", key}})["value"]; }
  // Waits for the scene, pressing the loading screen's play button once it offers the level.
  bool WaitForScene(const char* name, int frames) {
    for (int i = 0; i < frames; ++i) {
      const Json scene = State()["scene"];
      if (scene == name) return true;
      if (scene == "LoadingScene")
        if (const Json play = ActivePosition("PlayButton"); play.is_array()) {
          Touch(3, "began", play[0].get<double>(), play[1].get<double>());
          Step();
          Touch(3, "ended", play[0].get<double>(), play[1].get<double>());
        }
      Step(10);
    }
    return false;
  }
  void Press(const char* name) {
    const Json at = ActivePosition(name);
    ASSERT_TRUE(at.is_array()) << name;
    Touch(3, "began", at[0].get<double>(), at[1].get<double>());
    Step();
    Touch(3, "ended", at[0].get<double>(), at[1].get<double>());
    Step(2);
  }
};

TEST_F(FirstPlayScenario, AFirstPlayGoesThroughTheTutorialAndSkippingItStartsTheMatchAsSetUp) {
  StartEngine();
  ASSERT_FALSE(HasFatalFailure());
  // A left-handed landscape player with the inverted layout, who never had the tutorial.
  SetPref("Orientation", 1);
  SetPref("FlippedHUD", 0);
  SetPref("InvertedHUD", 0);
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "MenuScene"}})["ok"], true);
  Step(5);
  Press("PlayButton");
  Press("StartButton");
  ASSERT_TRUE(WaitForScene("Tutorial", 120)) << State()["scene"];
  EXPECT_EQ(Pref("SeeingFirstTimeTutorial"), 1);
  EXPECT_EQ(Pref("Orientation"), 0) << "the tutorial runs in portrait";
  EXPECT_EQ(Pref("FlippedHUD"), 1);
  EXPECT_EQ(Pref("InvertedHUD"), 1);
  Step(3);
  EXPECT_TRUE(ActivePosition("introPanel").is_array());

  Press("SkipButton");
  ASSERT_TRUE(WaitForScene("Nightclub 1", 120)) << State()["scene"];
  EXPECT_EQ(Pref("Orientation"), 1);
  EXPECT_EQ(Pref("FlippedHUD"), 0);
  EXPECT_EQ(Pref("InvertedHUD"), 0);
  for (const char* key : {"RevertFromPortrait", "RevertFromFlip", "RevertFromInvert"})
    EXPECT_EQ(Pref(key), 0) << key;
  EXPECT_EQ(State()["timeScale"], 1.0);

  // Back in the menu, the next Play goes straight to the match.
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "MenuScene"}})["ok"], true);
  Step(5);
  Press("PlayButton");
  Press("StartButton");
  ASSERT_TRUE(WaitForScene("Nightclub 1", 120)) << State()["scene"];
}

}  // namespace
}  // namespace lc
