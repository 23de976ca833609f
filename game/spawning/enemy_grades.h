#pragma once
// Quality grades: each rank maps to one, and the grade's label keys its tuning values.
#include <array>
#include <string_view>

#include "game/spawning/enemy_ranks.h"

namespace lc {

inline constexpr std::array<std::string_view, kEnemyRankCount> kEnemyGradeLabels{
    "BAD", "POOR", "NORMAL", "GOOD", "GREAT"};

// "BAD" for Private up to "GREAT" for Veteran.
constexpr std::string_view GradeLabel(EnemyRanks rank) {
  return kEnemyGradeLabels[static_cast<std::size_t>(rank)];
}

// One value per grade, looked up by label (a fixed table: filling it allocates nothing).
template <class V>
struct GradeTable {
  std::array<V, kEnemyRankCount> values{};

  // The value of `label`; the default value for a label that is not a grade.
  V at(std::string_view label) const {
    for (std::size_t i = 0; i < kEnemyGradeLabels.size(); ++i)
      if (kEnemyGradeLabels[i] == label) return values[i];
    return V{};
  }
};

}  // namespace lc
