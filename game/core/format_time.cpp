/*
 * Formats a match time by remainder and division: 3599 gives "59:59", 3600 gives "00:00".
 */
#include "game/core/format_time.h"

#include <fmt/format.h>

namespace lc {

std::string FormatTime(int seconds) {
  const int n = seconds > 0 ? seconds % 3600 : 0;
  return fmt::format("{:02}:{:02}", n / 60, n % 60);
}

}  // namespace lc
