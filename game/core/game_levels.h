#pragma once
// The levels a setup-screen entry can stand for. Entry 0 marks a locked entry; data calls it
// "NULL", which C++ cannot use as a name (it is the null-pointer macro), hence `NULL_LEVEL`.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/field_codec.h"

namespace lc {

enum class GameLevels : std::int32_t {
  NULL_LEVEL = 0,  // "NULL" in data: a locked level entry
  XYCLUB = 1,      // the nightclub level
};

template <>
struct EnumNames<GameLevels> {
  static constexpr std::array<std::string_view, 2> names{"NULL", "XYCLUB"};
};

}  // namespace lc
