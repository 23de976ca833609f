#pragma once
// The difficulty of a match; it sets the starting enemy count, the hero's starting level and,
// in kill-all, the number of enemies.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/field_codec.h"

namespace lc {

enum class GameDifficulty : std::int32_t { EASY = 0, NORMAL = 1, HARD = 2 };

template <>
struct EnumNames<GameDifficulty> {
  static constexpr std::array<std::string_view, 3> names{"EASY", "NORMAL", "HARD"};
};

}  // namespace lc
