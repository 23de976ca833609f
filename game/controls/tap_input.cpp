#include "game/controls/tap_input.h"

namespace lc {

namespace {

// Frame times are sums of float deltas: twelve 1/60 s frames come to a few nanoseconds more
// than 0.2 s, and a press held exactly the delay must still be a tap.
constexpr double kFrameTimeSlack = 1e-4;

}  // namespace

void TapInput::Reset() {
  _isPressed = false;
  _wasPressed = false;
  _inputMoment = -1;
  _inputDelay = kInputDelay;
}

bool TapInput::Update(const BoxCollider2D* area, double now) {
  _wasPressed = _isPressed;
  _isPressed = false;
  presses_.Gather();
  for (int i = 0; i < presses_.count; ++i) {
    if (!InsideControl(area, presses_.points[static_cast<std::size_t>(i)])) continue;
    _isPressed = true;
    if (_inputMoment < 0) _inputMoment = now;
    return false;
  }
  const bool tap = _wasPressed && now - _inputMoment <= _inputDelay + kFrameTimeSlack;
  _inputMoment = -1;
  return tap;
}

}  // namespace lc
