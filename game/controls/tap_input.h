#pragma once
// The press state of a HUD button that acts on taps: a press begins in the first frame in which
// a pointer lies inside the button's 2D collider (later fingers join it, they start nothing),
// and when the button is first found unpressed the press counts as a tap if it lasted at most
// the input delay. A longer press does nothing when it ends.
#include "engine/core/math.h"
#include "game/controls/movement_base.h"

namespace lc {

class BoxCollider2D;

class TapInput {
 public:
  static constexpr float kInputDelay = 0.2f;  // seconds: the longest press that is a tap

  // Clears the press; the button's first frame does it.
  void Reset();
  // One frame at game time `now`: true when a tap has just ended.
  bool Update(const BoxCollider2D* area, double now);

  bool isPressed() const { return _isPressed; }
  bool wasPressed() const { return _wasPressed; }
  double inputMoment() const { return _inputMoment; }  // -1 while the button is not pressed
  float inputDelay() const { return _inputDelay; }

 private:
  ScreenPresses presses_;
  bool _isPressed = false;
  bool _wasPressed = false;
  double _inputMoment = -1;
  float _inputDelay = kInputDelay;
};

}  // namespace lc
