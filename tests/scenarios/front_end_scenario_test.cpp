// The player's whole way through the game on the real content, driven through the automation
// driver: the splash, the menu, the match setup, the loading screen, a match left from the
// pause panel, a match played to its end, and the stored score in the menu's rankings.
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "tests/scenarios/scenario_fixture.h"

namespace lc {
namespace {

constexpr int kFps = 60;

class FrontEndScenario : public ScenarioFixture {
 protected:
  void SetUp() override {
    StartEngine();
    // A player who has had the tutorial: Play goes straight to the match.
    if (!HasFatalFailure()) SetPref("SeeingFirstTimeTutorial", 0);
  }

  std::string Scene() { return State()["scene"]; }
  // The path of the active object of that name whose path holds `within`.
  std::string Active(const char* name, const std::string& within = "") {
    const Json found = Run({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found["objects"]) {
      const std::string path = o["path"];
      if (o["active"] == true && path.find(within) != std::string::npos) return path;
    }
    return "";
  }
  std::string OneWith(const char* component) {
    const Json found = Run({{"cmd", "find"}, {"component", component}})["objects"];
    return found.size() == 1 ? found[0]["path"].get<std::string>() : "";
  }
  void Press(const std::string& path) {
    ASSERT_FALSE(path.empty()) << "no such button";
    const Json a =
        Run({{"cmd", "call"}, {"path", path}, {"component", "Button"}, {"method", "Press"}});
    ASSERT_EQ(a["ok"], true) << path << ": " << a.dump();
  }
  // Steps until the scene is `name`; false after `seconds`.
  bool StepUntilScene(const char* name, double seconds) {
    for (int i = 0; i < seconds * kFps; ++i) {
      if (Scene() == name) return true;
      Step();
    }
    return Scene() == name;
  }
  // From the main menu through the setup and the loading screen into the level.
  void PlayFromMenu() {
    Press("/MenuCanvas/MainMenu/PlayButton");
    Step();
    Press("/MenuCanvas/LevelSelection/StartButton");
    ASSERT_TRUE(StepUntilScene("LoadingScene", 1.5));
    Step();
    const std::string loading = OneWith("SimpleLoadingManager");
    ASSERT_EQ(loading, "/LoadingManager");
    ASSERT_EQ(GetField("/PortraitCanvas/Title", "Text", "text"), "XY CLUB");
    ASSERT_EQ(GetField("/PortraitCanvas/LevelTitle", "Text", "text"), "SURVIVAL - EASY");
    // Start before the level is ready does nothing; once "play" shows, it enters the level.
    Press("/PortraitCanvas/PlayButton");
    for (int i = 0; i < 2 * kFps && Active("PlayText").empty(); ++i) Step();
    ASSERT_FALSE(Active("PlayText").empty()) << "the level never became ready";
    EXPECT_EQ(Scene(), "LoadingScene");
    EXPECT_NEAR(Run({{"cmd", "get"},
                     {"path", "/PortraitCanvas/PlayButton/LoadingBar"},
                     {"component", "RectTransform"},
                     {"field", "anchorMax"}})["value"][0]
                    .get<double>(),
                1.0, 1e-6);
    Press("/PortraitCanvas/PlayButton");
    ASSERT_TRUE(StepUntilScene("Nightclub 1", 0.5));
    Step(2);
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    const Json events = Run({{"cmd", "events"}});
    for (const Json& e : events["events"]) out.push_back(e["name"]);
    return out;
  }
};

TEST_F(FrontEndScenario, SplashMenuSetupLoadingMatchAndBackToTheRankings) {
  const std::string first = FirstScene(RunOptions{});
  ASSERT_EQ(first, "Splash");
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", first}})["ok"], true);

  // The menu starts loading 2.5 s after the splash's first frame, not before.
  Step(int(2.5 * kFps) - 2);
  EXPECT_EQ(Scene(), "Splash");
  ASSERT_TRUE(StepUntilScene("MenuScene", 0.5));
  EXPECT_EQ(OneWith("MenuManager"), "/MenuManager");
  Step(2);

  PlayFromMenu();
  ASSERT_FALSE(HasFatalFailure());
  Press(Active("PauseButton"));
  Step();
  EXPECT_EQ(State()["paused"], true);
  Press(Active("Quit", "/PausePanel/"));
  ASSERT_TRUE(StepUntilScene("MenuScene", 0.5));
  EXPECT_EQ(State()["timeScale"], 1.0);
  Step(2);

  // A second match, played to its end: one kill, then the player falls.
  PlayFromMenu();
  ASSERT_FALSE(HasFatalFailure());
  const std::string player = State()["player"]["path"];
  Json enemy;
  for (int i = 0; i < 8 * kFps && enemy.is_null(); ++i) {
    Step();
    const Json state = State();
    for (const Json& e : state["enemies"])
      if (e["alive"] == true) enemy = e;
  }
  ASSERT_FALSE(enemy.is_null()) << "no enemy within 8 s";
  Run({{"cmd", "hit"}, {"path", enemy["path"]}, {"damage", 1e6}, {"attacker", player}});
  Step(2);
  Json killer;
  for (int i = 0; i < 8 * kFps && killer.is_null(); ++i) {
    Step();
    const Json state = State();
    for (const Json& e : state["enemies"])
      if (e["alive"] == true) killer = e;
  }
  ASSERT_FALSE(killer.is_null());
  Run({{"cmd", "hit"}, {"path", player}, {"damage", 1e6}, {"attacker", killer["path"]}});
  Step(2);
  const std::string score = std::to_string(State()["score"].get<long long>());
  ASSERT_FALSE(Active("Menu", "/GameOver/").empty()) << "no results panel";
  Press(Active("Menu", "/GameOver/"));
  ASSERT_TRUE(StepUntilScene("MenuScene", 0.5));

  // The menu's rankings list the match, dated, with its score.
  Step(2);
  Press("/MenuCanvas/MainMenu/RankingsButton");
  Step();
  const std::string screen = OneWith("LeaderboardScreen");
  ASSERT_FALSE(screen.empty());
  const std::string values =
      GetField(GetField(screen, "LeaderboardScreen", "values"), "Text", "text");
  const std::string labels =
      GetField(GetField(screen, "LeaderboardScreen", "labels"), "Text", "text");
  EXPECT_EQ(values, score);
  EXPECT_EQ(labels.substr(0, 4), "1.  ") << labels;
  EXPECT_EQ(labels.size(), std::string("1.  2027-01-01").size()) << labels;

  // The menu's presses reach the analytics log in the order they were made.
  const std::vector<std::string> expected = {
      "playMainMenuButtonPressed", "playMainMenuButtonPressed", "rankingsMainMenuButtonPressed"};
  std::vector<std::string> menu;
  for (const std::string& name : EventNames())
    if (name.find("MainMenuButtonPressed") != std::string::npos) menu.push_back(name);
  EXPECT_EQ(menu, expected);
}

// The help's tips screen types its localized "loading" message from its first frames; its label
// is filled by its own localization, which may start after the screen does.
TEST_F(FrontEndScenario, TheTipsScreenTypesItsLocalizedMessage) {
  const int since = Run({{"cmd", "log"}})["next"];
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "TipsLoadingScene"}})["ok"], true);
  Step(30);
  // Half a second in, a few letters are typed: not none, and not the whole static text.
  const std::string typed = GetField("/TipsCanvas/LoadingText", "Text", "text");
  EXPECT_FALSE(typed.empty());
  EXPECT_LT(typed.size(), std::string("LOADING...").size()) << typed;
  EXPECT_EQ(std::string("LOADING...").rfind(typed, 0), 0u) << typed;
  const Json log = Run({{"cmd", "log"}, {"since", since}});  // kept: the loop reads into it
  for (const Json& line : log["lines"]) EXPECT_NE(line["level"], "warning") << line["text"];
}

// The extras panel's Help is a help screen: no level loads behind the tips, a tap anywhere shows
// the next one, and Escape returns to the extras panel it was opened from.
TEST_F(FrontEndScenario, HelpLeafsThroughTheTipsAndEscapeReturnsToTheExtrasPanel) {
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "MenuScene"}})["ok"], true);
  Step(2);
  Press("/MenuCanvas/MainMenu/ExtrasButton");
  Step(int(1.1 * kFps));
  Press("/MenuCanvas/Extras/HelpButton");
  ASSERT_TRUE(StepUntilScene("TipsLoadingScene", 1.5));
  Step();
  EXPECT_FALSE(Active("HelpText").empty());
  EXPECT_TRUE(Active("LoadingText").empty());

  Press("/TipsCanvas/StartArea");
  Step(int(0.7 * kFps));
  EXPECT_FALSE(Active("LoadingPanel2").empty());
  EXPECT_TRUE(Active("LoadingPanel1").empty());
  Step(3 * kFps);  // long enough for the level to have loaded, were it loading
  EXPECT_EQ(Scene(), "TipsLoadingScene");
  EXPECT_TRUE(Active("TapText").empty());

  ASSERT_EQ(Run({{"cmd", "key"}, {"key", "Escape"}})["ok"], true);
  ASSERT_TRUE(StepUntilScene("MenuScene", 0.5));
  Step(int(1.2 * kFps));
  EXPECT_FALSE(Active("HelpButton", "/Extras/").empty()) << "not back on the extras panel";
  EXPECT_NEAR(ActivePosition("Main Camera")[0].get<double>(), -5.5, 1e-4);
  EXPECT_EQ(GetField("/MenuCanvas/MainMenu/PlayButton", "CanvasGroup", "interactable"), false);
  // Only the player's own press of Extras is reported.
  int extras = 0;
  for (const std::string& name : EventNames()) extras += name == "extrasMainMenuButtonPressed";
  EXPECT_EQ(extras, 1);

  // From there the menu's Back goes on to the main menu as usual.
  Press("/MenuCanvas/Extras/BackButton");
  Step(int(1.1 * kFps));
  EXPECT_NEAR(ActivePosition("Main Camera")[0].get<double>(), 0, 1e-4);
}

// Loaded as a loading screen (not from the help), the tips screen loads the nightclub behind the
// tips and a tap enters it.
TEST_F(FrontEndScenario, TheTipsScreenOnItsOwnLoadsTheLevelAndATapEntersIt) {
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "TipsLoadingScene"}})["ok"], true);
  Step();
  EXPECT_TRUE(Active("HelpText").empty());
  Press("/TipsCanvas/StartArea");
  ASSERT_TRUE(StepUntilScene("Nightclub 1", 5));
}

}  // namespace
}  // namespace lc
