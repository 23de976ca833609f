#pragma once
// The bot's pad thumb: it rests in cover for a few seconds, then picks another cover nearby and
// walks there along the navigation mesh's path with the movement pad. A good cover shelters
// from the most dangerous enemy and brings it onto the screen; an enemy out of sight whose meter
// fills cuts the rest short. A walk that stops making headway is given up.
#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/nav/nav_mesh.h"
#include "game/autoplay/bot_view.h"

namespace lc {

class Cover;

class BotWalker {
 public:
  explicit BotWalker(BotRandom& random);

  void Tick(const BotView& view);
  void Stop() { pad_.Lift(); }

 private:
  enum class Phase { Resting, Walking, Stopping };

  void CollectCovers();
  // The position the next cover is chosen against; false without a living enemy. `unseen`: the
  // fullest meter belongs to an enemy the screen does not show.
  bool FindThreat(const BotView& view, Vec3& focus, bool& unseen) const;
  // Picks a cover and its path; false when none is in reach.
  bool StartWalk(const BotView& view);
  void Walk(const BotView& view);
  void StopWalking(const BotView& view, float restMin, float restMax);
  // The pad pixel that walks the player along the horizontal world direction `direction`.
  static Vec2 PadPixel(const BotView& view, Vec3 direction);

  BotRandom& random_;
  BotFinger pad_{0};
  Phase phase_ = Phase::Resting;
  double phaseUntil_ = 0;  // resting: until then; walking: the give-up time
  std::vector<Ref<Cover>> covers_;
  Ref<Cover> goal_;
  NavMeshPath path_;
  std::size_t corner_ = 0;
  float bestDistance_ = 0;  // to the current corner, for the headway check
  double headwayAt_ = 0;
  double restingSince_ = 0;
  bool coversCollected_ = false;
};

}  // namespace lc
