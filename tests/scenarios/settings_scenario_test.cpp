// The settings as a player meets them on the real content: the menu's settings panel worked with
// the keyboard, its choices carried into the match, and the pause panel's orientation row
// turning the live HUD, with the analytics events in order.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenarios/scenario_fixture.h"

namespace lc {
namespace {

class SettingsScenario : public ScenarioFixture {
 protected:
  void SetUp() override { StartEngine(); }

  void Key(const char* name) {
    ASSERT_EQ(Run({{"cmd", "key"}, {"key", name}})["ok"], true);
    Step();
  }
  void Press(const std::string& path) {
    const Json a =
        Run({{"cmd", "call"}, {"path", path}, {"component", "Button"}, {"method", "Press"}});
    ASSERT_EQ(a["ok"], true) << path << ": " << a.dump();
    Step();
  }
  int Pref(const char* key) { return Run({{"cmd", "get_pref"}, {"key", key}})["value"]; }
  Json Field(const std::string& path, const char* component, const char* field) {
    return Run(
        {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    const Json events = Run({{"cmd", "events"}});
    for (const Json& e : events["events"]) names.push_back(e["name"]);
    return names;
  }
};

TEST_F(SettingsScenario, MenuChoicesCarryIntoTheMatchAndThePausePanelTurnsTheLiveHud) {
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "MenuScene"}})["ok"], true);
  Step(30);
  Press("/MenuCanvas/MainMenu/SettingsButton");
  Step(70);  // the camera slides over; the panel shows when it arrives
  ASSERT_EQ(Field("/SettingsPanel", "SettingsManager", "enabled"), true);

  Key("Down");  // the first move selects the top row
  Key("Return");
  EXPECT_EQ(Pref("AudioMuted"), 1);
  EXPECT_EQ(Field("/SettingsPanel/Panel/Rows/Audio/AudioButton/Status", "Text", "text"), "OFF");
  Press("/SettingsPanel/Panel/Rows/InvertedHUD/InvertedHUDButton");
  EXPECT_EQ(Pref("InvertedHUD"), 0);
  Key("Escape");
  Step(70);
  EXPECT_EQ(Run({{"cmd", "find"}, {"name", "SettingsPanel"}})["objects"][0]["active"], false);

  LoadLevel();
  const Json hud = Field("/GameManager", "GameManager", "activeHUD");
  ASSERT_EQ(hud, "/PortraitInvertedHUD");
  Press("/PortraitInvertedHUD/PauseButton");
  EXPECT_EQ(Field("/PortraitInvertedHUD/PausePanel/Audio/AudioButton/Status", "Text", "text"),
            "OFF");
  Press("/PortraitInvertedHUD/PausePanel/Orientation/OrientationButton");
  EXPECT_EQ(Pref("Orientation"), 1);
  // The same layout object, now where the landscape inverted layout has its parts.
  for (const char* part : {"PauseButton", "Analog Pad", "Aiming", "PausePanel/Resume"})
    EXPECT_EQ(
        Field(std::string("/PortraitInvertedHUD/") + part, "RectTransform", "anchoredPosition"),
        Field(std::string("/LandscapeInvertedHUD/") + part, "RectTransform", "anchoredPosition"))
        << part;
  EXPECT_EQ(
      Field("/PortraitInvertedHUD/PausePanel/Orientation/OrientationButton/Status", "Text", "text"),
      "LANDSCAPE");

  const std::vector<std::string> expected{"settingsMainMenuButtonPressed", "disableMusic",
                                          "activateInvertedHUD", "backButtonPressed",
                                          "goToLandscape"};
  std::vector<std::string> seen;
  for (const std::string& e : Events())
    if (std::find(expected.begin(), expected.end(), e) != expected.end()) seen.push_back(e);
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace lc
