// The settings as a player meets them on the real content: the menu's settings panel worked with
// the keyboard, its choices carried into the match, and the pause panel's orientation row
// turning the live HUD, with the analytics events in order; the display rows reaching the
// running window at once, and only stored without one.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/gl_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/window_runner.h"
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
  void OpenSettingsPanel() {
    ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "MenuScene"}})["ok"], true);
    Step(30);
    Press("/MenuCanvas/MainMenu/SettingsButton");
    Step(70);
    ASSERT_EQ(Field("/SettingsPanel", "SettingsManager", "enabled"), true);
  }
  std::string Status(const std::string& row) {
    return Field("/SettingsPanel/Panel/Rows/" + row + "/" + row + "Button/Status", "Text", "text");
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

// On a landscape screen the menu panel shows two columns, and a gamepad walks across and down
// them to the display rows and presses them.
TEST_F(SettingsScenario, OnALandscapeScreenAGamepadReachesTheDisplayRowsInTheSecondColumn) {
  Screen& screen = Screen::Current();
  const Screen saved = screen;
  screen.width = 960;
  screen.height = 540;
  OpenSettingsPanel();
  auto pad = [&](const char* button) {
    ASSERT_EQ(Run({{"cmd", "pad"}, {"button", button}})["ok"], true);
    Step(2);
  };
  pad("dpdown");   // the first move selects the top row of the first column: music
  pad("dpright");  // across to the second column: the inverted HUD
  pad("dpdown");   // the flipped HUD
  pad("dpdown");   // the 3D resolution
  pad("a");
  pad("dpdown");
  pad("a");
  EXPECT_EQ(Run({{"cmd", "get_pref"}, {"key", "RenderScale"}})["value"], "0.5");
  EXPECT_EQ(Pref("FrameRateCap"), 120);
  EXPECT_EQ(Pref("AudioMuted"), 0);
  EXPECT_EQ(Pref("InvertedHUD"), 1);
  EXPECT_EQ(Status("RenderScale"), "50%");
  EXPECT_EQ(Status("FrameRateCap"), "120 FPS");
  screen = saved;
}

// Headless there is no window: the choices are stored, kept by the render system for a window
// that never comes, and nothing complains.
TEST_F(SettingsScenario, HeadlessTheDisplayRowsStoreTheirChoicesWithoutComplaint) {
  OpenSettingsPanel();
  const Json mark = Run({{"cmd", "log"}, {"since", 0}})["next"];
  Press("/SettingsPanel/Panel/Rows/RenderScale/RenderScaleButton");
  Press("/SettingsPanel/Panel/Rows/FrameRateCap/FrameRateCapButton");
  EXPECT_EQ(Run({{"cmd", "get_pref"}, {"key", "RenderScale"}})["value"], "0.5");
  EXPECT_EQ(Pref("FrameRateCap"), 120);
  EXPECT_EQ(Status("RenderScale"), "50%");
  EXPECT_EQ(Status("FrameRateCap"), "120 FPS");
  EXPECT_FLOAT_EQ(engine_.render().renderScaleSetting(), 0.5f);
  EXPECT_EQ(engine_.render().frameRateCap(), 120);
  EXPECT_FALSE(engine_.render().drawsPixels());
  for (const Json& line : Run({{"cmd", "log"}, {"since", mark}})["lines"])
    EXPECT_NE(line["level"], "error") << line["text"];
}

// In the window (offscreen) a press reaches the runner before the next frame: the scene is drawn
// at the chosen share of the screen and the runner waits by the chosen cap.
TEST_F(SettingsScenario, InTheWindowTheDisplayRowsChangeTheRunningWindowAtOnce) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  auto window = std::make_unique<WindowRunner>(engine_.world(), engine_.render());
  WindowOptions o;
  o.portraitWidth = 540;
  o.portraitHeight = 960;
  o.fitToDisplay = false;
  o.hidden = true;
  o.vsync = false;
  o.unpaced = true;
  o.fixedDeltaTime = 1.0f / 60;
  o.imagesDir = LC_SOURCE_DIR "/content/images";
  o.renderScale = 0;  // what the window takes from an unset "RenderScale"
  o.maxFramesPerSecond = 60;
  std::string error;
  ASSERT_TRUE(window->Open(o, error)) << error;
  const RenderSystem& render = engine_.render();
  ASSERT_TRUE(render.drawsPixels());
  const float machines = render.renderScale();  // the software rasteriser's, else 1
  EXPECT_TRUE(machines == kSoftwareRenderScale || machines == 1.0f) << machines;

  OpenSettingsPanel();
  Press("/SettingsPanel/Panel/Rows/RenderScale/RenderScaleButton");
  Press("/SettingsPanel/Panel/Rows/FrameRateCap/FrameRateCapButton");
  window->StepFrame();
  EXPECT_FLOAT_EQ(render.renderScale(), 0.5f);
  EXPECT_EQ(render.frameRateCap(), 120);
  for (const char* shown : {"75%", "100%", "AUTO"}) {
    Press("/SettingsPanel/Panel/Rows/RenderScale/RenderScaleButton");
    window->StepFrame();
    EXPECT_EQ(Status("RenderScale"), shown);
  }
  EXPECT_FLOAT_EQ(render.renderScale(), machines);
  Press("/SettingsPanel/Panel/Rows/FrameRateCap/FrameRateCapButton");
  EXPECT_EQ(render.frameRateCap(), 0);
  EXPECT_EQ(Status("FrameRateCap"), "UNLIMITED");
  window.reset();
  Screen::Current().orientation = ScreenOrientation::Portrait;
}

}  // namespace
}  // namespace lc
