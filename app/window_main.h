#pragma once
// Runs the game in a window (and, with --automation, drives that window from standard input).
#include <iosfwd>
#include <string>

#include "app/window_size.h"

namespace lc {

class EngineHost;
struct RunOptions;

struct WindowRunOptions {
  bool automation = false;
  std::string screenshotFile;  // write this frame's picture and exit
  long screenshotFrame = 1;
  WindowSize size;  // 0 x 0: the game's own shape, fitted to the display
};

int RunWindow(EngineHost& engine, const RunOptions& run, const WindowRunOptions& window,
              std::istream& in, std::ostream& out);

}  // namespace lc
