#pragma once
// The two side scenes of the main menu, the safehouse and the calibration range. Each scene's
// object carries one of these with a FadingScene; its back button (and Escape or a gamepad's
// back, through the canvas's NavigationScope) fades out and returns to "MenuScene". A second
// press while the fade runs changes nothing.
//
// Neither scene holds a settings component, so each applies the stored settings itself as it
// is built: the language, the mutes and the orientation changed since the program started
// (a script's, or the pause panel's) reach it as they reach the menu and a match.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace lc {

template <class T>
class TypeBuilder;

class Safehouse final : public Behaviour {
 public:
  void Awake() override;
  void BackPressed();
  // Fades out with the FadingScene beside it, waits what BeginFade answers, loads the scene.
  void ChangeScene(std::string sceneName);
  bool leaving() const { return leaving_; }

  static void Reflect(TypeBuilder<Safehouse>& t);

 private:
  bool leaving_ = false;
};

class Calibration final : public Behaviour {
 public:
  void Awake() override;
  void BackPressed();
  void ChangeScene(std::string sceneName);
  bool leaving() const { return leaving_; }

  static void Reflect(TypeBuilder<Calibration>& t);

 private:
  bool leaving_ = false;
};

}  // namespace lc
