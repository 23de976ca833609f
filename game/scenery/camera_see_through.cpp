#include "game/scenery/camera_see_through.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/motor/character_motor.h"
#include "game/scenery/opacity_controller.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {
namespace {

bool IsPartOf(const GameObject* hit, const GameObject& character) {
  return hit && (hit == &character || hit->transform().IsChildOf(character.transform()));
}

Vec3 BodyOf(const GameObject& character) {
  const auto* motor = character.GetComponent<CharacterMotor>();
  return motor ? motor->Body() : character.transform().position() + kUp;
}

// Around a collider's box: the reach, and room for the margins the physics queries give shapes
// (their boxes are a little larger than the collider's own).
constexpr float kSlack = 0.1f;

bool SegmentTouchesBox(const Vec3& from, const Vec3& to, const Vec3& min, const Vec3& max) {
  float t0 = 0, t1 = 1;
  for (int a = 0; a < 3; ++a) {
    const float d = to[a] - from[a];
    if (d == 0) {
      if (from[a] < min[a] || from[a] > max[a]) return false;
      continue;
    }
    float lo = (min[a] - from[a]) / d, hi = (max[a] - from[a]) / d;
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
    if (t0 > t1) return false;
  }
  return true;
}

bool BoxHolds(const Vec3& min, const Vec3& max, const Vec3& p) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
         p.z <= max.z;
}

// The part that the loop in LookAt asks for a collider's object.
OpacityController* SeeThroughOf(GameObject& object) {
  if (auto* see = object.GetComponent<OpacityController>()) return see;
  return object.GetComponentInChildren<OpacityController>();
}

}  // namespace

CameraSeeThrough::CameraSeeThrough() {
  hits_.reserve(64);
  near_.reserve(64);
}

void CameraSeeThrough::RefreshCandidates() {
  World& world = World::Current();
  const ObjectTable& table = world.objects();
  if (table.AddedCount() != builtAdded_ || table.RemovedCount() != builtRemoved_) {
    // Objects or components came or went (a level load): the colliders that can lead to a
    // see-through part are those on its object and above it, since a collider asks the first
    // part found on or below its own object. Scenery is not re-parented during play.
    builtAdded_ = table.AddedCount();
    builtRemoved_ = table.RemovedCount();
    candidates_.clear();
    waiting_.clear();
    controllers_.clear();
    world.FindObjectsOfType(controllers_, /*includeInactive=*/true);
    for (OpacityController* see : controllers_)
      for (Transform* t = &see->transform(); t; t = t->parent()) {
        colliders_.clear();
        t->gameObject().GetComponents(colliders_);
        for (Collider* c : colliders_)
          if (std::none_of(candidates_.begin(), candidates_.end(),
                           [c](const Candidate& k) { return k.collider.Get() == c; }))
            candidates_.push_back({Ref<Collider>(c)});
      }
    waiting_.reserve(candidates_.size());
  }
  const Vec3 grow(kReach + kSlack);
  waiting_.clear();
  for (Candidate& c : candidates_)
    if (const Collider* collider = c.collider.Get()) {
      const Bounds b = collider->bounds();
      c.min = b.min() - grow;
      c.max = b.max() + grow;
      waiting_.push_back(&c);
    }
}

bool CameraSeeThrough::Waiting(const Candidate& c) const {
  Collider* collider = c.collider.Get();
  if (!collider) return false;
  GameObject& object = collider->gameObject();
  if (object.CompareTag("Player") || object.CompareTag("Enemy")) return false;
  const OpacityController* see = SeeThroughOf(object);
  // Asked already this frame: asking again only sets the same request time.
  return see && !(see->transparent && see->lastRequestTime == now_);
}

template <class Touches>
bool CameraSeeThrough::AnyWaitingWhere(Touches&& touches) {
  for (std::size_t i = 0; i < waiting_.size();) {
    const Candidate& c = *waiting_[i];
    if (!touches(c)) {
      ++i;
    } else if (Waiting(c)) {
      return true;
    } else {
      waiting_[i] = waiting_.back();
      waiting_.pop_back();
    }
  }
  return false;
}

bool CameraSeeThrough::SegmentMayMatter(const Vec3& from, const Vec3& to) {
  return AnyWaitingWhere(
      [&](const Candidate& c) { return SegmentTouchesBox(from, to, c.min, c.max); });
}

bool CameraSeeThrough::PointMayMatter(const Vec3& p) {
  return AnyWaitingWhere([&](const Candidate& c) { return BoxHolds(c.min, c.max, p); });
}

void CameraSeeThrough::FindReferences() {
  if (referencesFound_) return;
  referencesFound_ = true;
  World& world = World::Current();
  player_.Set(world.FindWithTag("Player"));
  if (const GameObject* manager = world.Find("GameManager"))
    spawner_.Set(manager->GetComponent<EnemySpawn>());
  // What the camera's rays can strike: what a raycast normally strikes, see-through scenery
  // included (else it would be lost to the rays and flicker back every two seconds).
  mask_ = Physics::DefaultRaycastLayers() |
          ProjectSettings::Current().GetMask({"EnvironmentTransparent"});
}

void CameraSeeThrough::Update(const Vec3& eye) {
  FindReferences();
  RefreshCandidates();
  now_ = static_cast<float>(Time::time());
  if (const GameObject* player = player_.Get(); player && player->activeInHierarchy())
    LookAt(eye, *player, BodyOf(*player));
  if (const EnemySpawn* spawner = spawner_.Get())
    for (const Ref<GameObject>& e : spawner->enemies)
      if (const GameObject* enemy = e.Get(); enemy && enemy->activeInHierarchy())
        LookAt(eye, *enemy, BodyOf(*enemy));
}

void CameraSeeThrough::LookAt(const Vec3& eye, const GameObject& character, const Vec3& point) {
  const Vec3 toward = point - eye;
  const float distance = Magnitude(toward);
  if (distance <= 1e-4f) return;
  // Every point the rays below pass through lies on this segment.
  if (!SegmentMayMatter(eye, point)) return;
  const Vec3 direction = toward / distance;
  RaycastHit first;
  if (!Physics::Raycast(eye, direction, first, distance, mask_)) return;
  if (IsPartOf(first.gameObject(), character)) return;
  Physics::RaycastAll(eye, direction, hits_, distance, mask_);
  for (const RaycastHit& hit : hits_) {
    if (IsPartOf(hit.gameObject(), character) || !PointMayMatter(hit.point)) continue;
    Physics::OverlapSphere(hit.point, kReach, near_, mask_);
    for (Collider* collider : near_) {
      if (!collider) continue;
      GameObject* object = &collider->gameObject();
      if (object->CompareTag("Player") || object->CompareTag("Enemy")) continue;
      if (auto* see = SeeThroughOf(*object)) see->MakeTransparent();
    }
  }
}

}  // namespace lc
