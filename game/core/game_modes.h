#pragma once
// The kind of match: survival until the player dies, a fixed number of enemies to kill, or the
// tutorial. Stored settings and data files hold the number; data may also say the name.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/field_codec.h"

namespace lc {

enum class GameModes : std::int32_t {
  ALL_NIGHT = 0,    // survival: enemies keep coming until the player dies
  CLEAN_HOUSE = 1,  // kill all: a fixed number of enemies
  TUTORIAL = 2,
};

template <>
struct EnumNames<GameModes> {
  static constexpr std::array<std::string_view, 3> names{"ALL_NIGHT", "CLEAN_HOUSE", "TUTORIAL"};
};

}  // namespace lc
