#pragma once
// The bot's trigger finger: it picks the enemy to shoot among those it can see on the screen and
// touches the enemy's body there, a tap per shot with a semi-automatic gun, a held finger that
// follows the body with a full-automatic one.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/autoplay/bot_view.h"

namespace lc {

class GameObject;

class BotShooter {
 public:
  explicit BotShooter(BotRandom& random) : random_(random) {}

  void Tick(const BotView& view);
  void Stop() { finger_.Lift(); }
  int touchesOnEnemies() const { return touches_; }

 private:
  // The enemy to shoot and the pixel of its body; null when none can be touched.
  GameObject* PickTarget(const BotView& view, Vec2& pixel) const;
  // The body's pixel when this enemy can be shot by touching the screen there.
  static bool Touchable(const BotView& view, const BotEnemy& enemy, Vec2& pixel);

  BotRandom& random_;
  BotFinger finger_{1};
  Ref<GameObject> target_;
  double nextTapAt_ = 0;
  int touches_ = 0;
};

}  // namespace lc
