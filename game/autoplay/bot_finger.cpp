/*
 * Turns a finger's calls into injected touch events, remembering whether it is down and where it
 * last was.
 */
#include "engine/input/input.h"
#include "game/autoplay/bot_view.h"

namespace lc {
namespace {

void Send(int id, TouchPhase phase, Vec2 pixel) {
  if (Input* input = Input::CurrentOrNull()) input->Inject(id, phase, pixel);
}

}  // namespace

void BotFinger::Press(Vec2 pixel) {
  if (down_) return MoveTo(pixel);
  Send(id_, TouchPhase::Began, pixel);
  down_ = true;
  at_ = pixel;
}

void BotFinger::MoveTo(Vec2 pixel) {
  // Measured from the last sent point, so small moves add up: two of 0.3 pixels one way send one
  // at 0.6.
  if (!down_ || glm::distance(pixel, at_) < 0.5f) return;
  Send(id_, TouchPhase::Moved, pixel);
  at_ = pixel;
}

void BotFinger::Lift() {
  if (!down_) return;
  Send(id_, TouchPhase::Ended, at_);
  down_ = false;
}

void BotFinger::Tap(Vec2 pixel) {
  Lift();
  Send(id_, TouchPhase::Began, pixel);
  Send(id_, TouchPhase::Ended, pixel);
  at_ = pixel;
}

}  // namespace lc
