#pragma once
// What kind of opponent an enemy is. `Random` is a level setting only: the spawner replaces it
// by one of the five real types when a match starts.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/field_codec.h"

namespace lc {

enum class EnemyTypes : std::int32_t { Thug = 0, Henchman, Bodyguard, Officer, Soldier, Random };

template <>
struct EnumNames<EnemyTypes> {
  static constexpr std::array<std::string_view, 6> names{"Thug",    "Henchman", "Bodyguard",
                                                         "Officer", "Soldier",  "Random"};
};

}  // namespace lc
