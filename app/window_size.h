#pragma once
// The --window-size option: the window's portrait shape as "WIDTHxHEIGHT" in pixels.
#include <string>
#include <string_view>

namespace lc {

struct WindowSize {
  int width = 0;  // 0: the game's own 540 x 960 (fitted to the display)
  int height = 0;
};

// The sides a window may ask for, in pixels.
constexpr int kSmallestWindowSide = 64;
constexpr int kLargestWindowSide = 8192;

// "1080x1920" (an upper-case X too). False with a one-line `error` for anything else: a missing
// or extra part, a sign, a side outside kSmallestWindowSide .. kLargestWindowSide, or a
// landscape shape (width above height: the game turns the window itself).
bool ParseWindowSize(std::string_view text, WindowSize& size, std::string& error);

}  // namespace lc
