#pragma once
// Enemy ranks, weakest first. The value indexes a spawn-table row.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/field_codec.h"

namespace lc {

enum class EnemyRanks : std::int32_t { Private = 0, Specialist, Corporal, Sergeant, Veteran };

inline constexpr int kEnemyRankCount = 5;

template <>
struct EnumNames<EnemyRanks> {
  static constexpr std::array<std::string_view, kEnemyRankCount> names{
      "Private", "Specialist", "Corporal", "Sergeant", "Veteran"};
};

}  // namespace lc
