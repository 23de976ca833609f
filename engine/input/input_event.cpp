/*
 * Translates event kinds to text names and back, using the enum value as the index into one table.
 */
#include "engine/input/input_event.h"

#include <array>

namespace lc {

namespace {
// Entries must stand in the order of Kind, whose values index them.
constexpr std::array<std::string_view, 10> kNames{
    "touch_down", "touch_move", "touch_up", "touch_cancel", "mouse_down",
    "mouse_up",   "mouse_move", "key_down", "key_up",       "focus_lost"};
}

std::string_view KindName(InputEvent::Kind kind) {
  return kNames[static_cast<std::size_t>(kind)];
}

bool KindFromName(std::string_view name, InputEvent::Kind& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return out = static_cast<InputEvent::Kind>(i), true;
  return false;
}

}  // namespace lc
