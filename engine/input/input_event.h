#pragma once
// What came in from a source (the window, the automation driver, a replay file), already in
// screen pixels with the origin at the bottom left. The unit that is queued, recorded and
// replayed.
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace lc {

struct InputEvent {
  enum class Kind : std::uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,
    KeyUp,
    FocusLost,  // every held key and button is released
  };
  Kind kind = Kind::MouseMove;
  int id = 0;  // finger id, mouse button (0 left, 1 right, 2 middle) or SDL scancode
  Vec2 position{0};

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

std::string_view KindName(InputEvent::Kind kind);
// False when `name` is no kind's name.
bool KindFromName(std::string_view name, InputEvent::Kind& out);

}  // namespace lc
