#include "game/autoplay/bot_tracer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/cqc/touch_cqc.h"

namespace lc {

void BotTracer::Tick(const TouchCQC& puzzle) {
  if (puzzle.Solved() || puzzle.activeGameNodes.empty()) return Stop();
  if (++frames_ < kFramesPerNode) return;
  frames_ = 0;
  const std::size_t next = std::min(static_cast<std::size_t>(std::max(puzzle.progress, 0)),
                                    puzzle.activeGameNodes.size() - 1);
  const GameObject* node = puzzle.activeGameNodes[next].Get();
  if (!node) return;
  const Vec2 at(node->transform().position());
  if (finger_.down())
    finger_.MoveTo(at);
  else
    finger_.Press(at);
}

}  // namespace lc
