#pragma once
// One finger on the screen during one frame.
#include <array>
#include <string_view>

#include "engine/core/math.h"

namespace lc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
inline constexpr std::array<std::string_view, 5> kTouchPhaseNames{"Began", "Moved", "Stationary",
                                                                  "Ended", "Canceled"};

struct Touch {
  int fingerId = 0;
  Vec2 position{0};       // screen pixels, origin bottom left
  Vec2 deltaPosition{0};  // moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
  // 1 for a first tap, 2 for a second quick tap near the first, and so on.
  int tapCount = 1;
};

}  // namespace lc
