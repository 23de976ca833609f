#include "app/window_size.h"

#include <charconv>

#include <fmt/format.h>

namespace lc {
namespace {

// A side: digits only, no sign or spaces, within the window's limits.
bool ParseSide(std::string_view text, int& side) {
  if (text.empty() || text.size() > 5) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), side);
  return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

bool ParseWindowSize(std::string_view text, WindowSize& size, std::string& error) {
  const std::size_t x = text.find_first_of("xX");
  int w = 0, h = 0;
  if (x == std::string_view::npos || !ParseSide(text.substr(0, x), w) ||
      !ParseSide(text.substr(x + 1), h)) {
    error = fmt::format("\"{}\" is not a size: give WIDTHxHEIGHT in pixels, e.g. 1080x1920", text);
    return false;
  }
  if (w < kSmallestWindowSide || h < kSmallestWindowSide || w > kLargestWindowSide ||
      h > kLargestWindowSide) {
    error = fmt::format("{}x{}: each side must be from {} to {} pixels", w, h, kSmallestWindowSide,
                        kLargestWindowSide);
    return false;
  }
  if (w > h) {
    error = fmt::format(
        "{}x{} is landscape: give the portrait shape ({}x{}); the game turns the window itself", w,
        h, h, w);
    return false;
  }
  size = {w, h};
  return true;
}

}  // namespace lc
