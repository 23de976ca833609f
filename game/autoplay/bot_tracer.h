#pragma once
// The bot's hand in a close-quarters encounter: one finger drawn through the puzzle's nodes in
// order, a node every few frames, and lifted once the puzzle is solved.
#include "game/autoplay/bot_view.h"

namespace lc {

class TouchCQC;

class BotTracer {
 public:
  void Tick(const TouchCQC& puzzle);
  void Stop() {
    finger_.Lift();
    frames_ = 0;
  }

 private:
  // Frames between two nodes: about a tenth of a second, quick but not instant.
  static constexpr int kFramesPerNode = 6;
  BotFinger finger_{3};
  int frames_ = 0;
};

}  // namespace lc
