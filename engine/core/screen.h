#pragma once
// The screen the game draws to, in pixels with the origin at the bottom left (the space of touch
// positions and HUD hit tests). The window runner keeps it up to date; headless runs keep the
// size they were given. An explicit engine singleton.
namespace lc {

enum class ScreenOrientation { Portrait, LandscapeLeft };

struct Screen {
  int width = 540;
  int height = 960;
  float dpi = 160;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  // Set by the game when it asks for another orientation; the window runner reshapes the window.
  bool orientationRequested = false;

  static Screen& Current();
  void RequestOrientation(ScreenOrientation o) {
    orientation = o;
    orientationRequested = true;
  }
};

}  // namespace lc
