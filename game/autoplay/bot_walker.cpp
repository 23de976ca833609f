#include "game/autoplay/bot_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/box_collider_2d.h"
#include "game/ai/ai_controller.h"
#include "game/controls/movement_base.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/mobile_controller.h"

namespace lc {
namespace {

// Covers nearer than this are not worth the walk; farther ones cross too much open floor.
constexpr float kNearestCover = 2.5f;
constexpr float kFarthestCover = 14.0f;
constexpr float kCornerReached = 0.35f;  // metres
// A walk that has not closed a quarter of a metre on its next corner for this long is stuck.
constexpr double kHeadwaySeconds = 1.5;
constexpr float kHeadwayMetres = 0.25f;
constexpr double kLongestWalk = 12.0;
constexpr float kFightingRange = 8.0f;  // metres from the enemy a cover is best at
// A hidden enemy's meter above this sends the player to another cover, after a short rest.
constexpr float kUnseenThreatMeter = 30.0f;
constexpr double kLeastRest = 1.0;

}  // namespace

BotWalker::BotWalker(BotRandom& random) : random_(random) {
  // A path has at most one corner per polygon it crosses: sized once so walks do not allocate.
  path_.corners.reserve(256);
}

void BotWalker::CollectCovers() {
  coversCollected_ = true;
  std::vector<Cover*> found;
  World::Current().FindObjectsOfType(found);
  covers_.clear();
  covers_.reserve(found.size());
  for (Cover* c : found) covers_.emplace_back(c);
}

void BotWalker::Tick(const BotView& view) {
  // Covers are part of the level: gathered once, again after the level was loaded anew.
  if (!coversCollected_ || (!covers_.empty() && !covers_.front())) CollectCovers();
  switch (phase_) {
    case Phase::Resting: {
      // An enemy the screen does not show is filling its meter: this cover does not serve.
      Vec3 focus;
      bool unseen = false;
      const bool threatened =
          FindThreat(view, focus, unseen) && unseen && view.now - restingSince_ >= kLeastRest;
      if ((view.now >= phaseUntil_ || threatened) && !StartWalk(view)) phaseUntil_ = view.now + 1.0;
      return;
    }
    case Phase::Walking:
      return Walk(view);
    case Phase::Stopping:
      pad_.Lift();
      phase_ = Phase::Resting;
      restingSince_ = view.now;
      return;
  }
}

bool BotWalker::FindThreat(const BotView& view, Vec3& focus, bool& unseen) const {
  // The enemy whose meter is fullest is the one to deal with; without a meter filling, the
  // middle of the living enemies is where the fight is.
  Vec3 middle(0);
  int living = 0;
  float worst = 0;
  unseen = false;
  for (const BotEnemy& enemy : *view.enemies) {
    const CharacterMotor* motor = enemy.motor;
    if (!motor || !motor->IsAlive) continue;
    const Vec3 at = enemy.object->transform().position();
    middle += at;
    ++living;
    const AIController* ai = enemy.ai;
    if (ai && ai->GetProgress() > worst) {
      worst = ai->GetProgress();
      focus = at;
      unseen = !ai->isVisible && worst > kUnseenThreatMeter;
    }
  }
  if (living == 0) return false;
  if (worst <= 0) focus = middle / static_cast<float>(living);
  return true;
}

bool BotWalker::StartWalk(const BotView& view) {
  const Vec3 from = view.player->transform().position();
  Vec3 focus(0);
  bool unseen = false;
  const bool fight = FindThreat(view, focus, unseen);
  // The camera looks along this on the floor: enemies ahead of the player along it are on screen.
  const Vec3 look = Normalized(Flat(view.camera->transform().forward()));

  const Cover* current = view.player->GetCover();
  Cover* best = nullptr;
  float bestScore = 0;
  for (const Ref<Cover>& entry : covers_) {
    Cover* cover = entry.Get();
    if (!cover || cover == current || cover == goal_.Get() || !cover->enabled() ||
        !cover->gameObject().activeInHierarchy())
      continue;
    const Vec3 at = cover->transform().position();
    const float distance = Magnitude(Flat(at - from));
    if (distance < kNearestCover || distance > kFarthestCover) continue;
    float score = random_.Range(0.0f, 1.0f) - distance * 0.03f;
    if (fight) {
      // Worth more when it shelters from that enemy, shows it on the screen, and is neither on
      // top of it nor across the room from it.
      const Vec3 toward = Normalized(Flat(focus - at));
      const float range = Magnitude(Flat(focus - at));
      score += glm::dot(cover->Forward(), toward) + glm::dot(look, toward) -
               0.15f * std::abs(range - kFightingRange);
    }
    if (!best || score > bestScore) {
      best = cover;
      bestScore = score;
    }
  }
  if (!best) return false;
  Vec3 goal = best->transform().position();
  goal.y = from.y;
  if (!NavMesh::CalculatePath(from, goal, NavMesh::kAllAreas, path_) || path_.corners.size() < 2)
    return false;
  goal_.Set(best);
  corner_ = 1;
  bestDistance_ = Magnitude(Flat(path_.corners[corner_] - from));
  headwayAt_ = view.now;
  phaseUntil_ = view.now + kLongestWalk;
  phase_ = Phase::Walking;
  Walk(view);
  return true;
}

void BotWalker::Walk(const BotView& view) {
  const Vec3 at = view.player->transform().position();
  float distance = Magnitude(Flat(path_.corners[corner_] - at));
  while (distance < kCornerReached && corner_ + 1 < path_.corners.size()) {
    ++corner_;
    distance = Magnitude(Flat(path_.corners[corner_] - at));
    bestDistance_ = distance;
    headwayAt_ = view.now;
  }
  const bool last = corner_ + 1 == path_.corners.size();
  const bool sheltered = view.player->GetCover() == goal_.Get();
  if (last && (distance < kCornerReached || (sheltered && distance < 0.8f)))
    return StopWalking(view, 2.5f, 6.0f);
  if (distance < bestDistance_ - kHeadwayMetres) {
    bestDistance_ = distance;
    headwayAt_ = view.now;
  }
  if (view.now - headwayAt_ > kHeadwaySeconds || view.now > phaseUntil_)
    return StopWalking(view, 0.3f, 1.0f);
  pad_.Press(PadPixel(view, Flat(path_.corners[corner_] - at)));
}

void BotWalker::StopWalking(const BotView& view, float restMin, float restMax) {
  // The pad's centre gives no direction: the player stops here instead of walking on through
  // the pad's grace period after the thumb lifts.
  if (pad_.down()) pad_.MoveTo(Vec2(view.pad->transform().position()));
  phase_ = Phase::Stopping;
  phaseUntil_ = view.now + random_.Range(restMin, restMax);
}

Vec2 BotWalker::PadPixel(const BotView& view, Vec3 direction) {
  const Vec3 forward = Normalized(Flat(view.controller->Forward));
  const Vec3 right = Normalized(glm::cross(kUp, forward));
  Vec2 steer(glm::dot(direction, right), glm::dot(direction, forward));
  const float length = glm::length(steer);
  steer = length > 0 ? steer / length : Vec2(0);
  const Vec2 centre(view.pad->transform().position());
  const BoxCollider2D* area = FindControlCollider(view.pad->gameObject());
  const Vec2 size = area ? area->bounds().size() : Vec2(100);
  return centre + steer * (0.35f * std::min(size.x, size.y));
}

}  // namespace lc
