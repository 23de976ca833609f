#pragma once
// What the bot looks at in one frame, found again whenever a piece goes missing (a retry reloads
// the level). Every pointer is valid for the Tick that built the view and no longer.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

class AIController;
class AimingBase;
class Camera;
class CharacterMotor;
class GameObject;
class MobileController;
class MovementBase;

// One enemy of the spawner's list and the parts of it the bot reads (null when it lacks them).
struct BotEnemy {
  GameObject* object = nullptr;
  const CharacterMotor* motor = nullptr;
  const AIController* ai = nullptr;
};

struct BotView {
  double now = 0;  // game seconds
  CharacterMotor* player = nullptr;
  MobileController* controller = nullptr;
  const Camera* camera = nullptr;
  const AimingBase* aiming = nullptr;
  const MovementBase* pad = nullptr;
  const std::vector<BotEnemy>* enemies = nullptr;  // active, dead bodies included
};

// The bot's own generator (splitmix64): its choices must not move the game's draws.
class BotRandom {
 public:
  explicit BotRandom(std::uint64_t seed) : state_(seed) {}
  // Uniform in [lo, hi].
  float Range(float lo, float hi) {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * unit;
  }

 private:
  std::uint64_t state_;
};

// One finger of the bot, injected through the input layer as a touch screen's events arrive.
class BotFinger {
 public:
  explicit BotFinger(int id) : id_(id) {}
  void Press(Vec2 pixel);
  void MoveTo(Vec2 pixel);  // only while down; a move of under half a pixel is not an event
  void Lift();
  // Down and up before the next frame: the input layer shows it as a tap over two frames.
  void Tap(Vec2 pixel);
  bool down() const { return down_; }
  Vec2 at() const { return at_; }

 private:
  int id_;
  bool down_ = false;
  Vec2 at_{0};
};

}  // namespace lc
