// Where a fighting enemy moves next: a useful cover near the player, or a spot around the player
// stretched along the screen's long axis.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/store/save_services.h"
#include "game/ai/ai_controller.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"

namespace lc {

namespace {
// The result is in degrees from 0 to 180. A zero-length vector has no direction, so it gives 0
// instead of a division by zero. The clamp is needed because rounding can push the cosine just
// past 1, where acos returns NaN.
float AngleBetween(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (la <= 0 || lb <= 0) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

// Missing preferences and a missing "Orientation" key both count as portrait.
bool Portrait() {
  const store::Preferences* prefs = store::CurrentPrefs();
  return !prefs || prefs->GetInt("Orientation", 0) == 0;
}
}  // namespace

bool AIController::isCoverUseful(const lc::Cover& cover) const {
  if (!_player) return false;
  const Vec3 coverPos = cover.transform().position();
  const Vec3 toPlayer = _player->transform().position() - coverPos;
  return AngleBetween(toPlayer, coverPos + 1000.0f * cover.Forward()) <= 45;
}

Vec3 AIController::placeEnemy(const Vec3& basePosition, float minAngleOffset,
                              float maxAngleOffset) {
  if (!_player) return basePosition;
  const Vec3 playerPos = _player->transform().position();

  // coverChance works as a percentage: at 30, about 30 calls in 100 look for cover first. The
  // rest, and all calls without a motor, go straight to the spot around the player.
  if (Random::Range(0, 100) < coverChance && motor) {
    overlaps_.clear();
    Physics::OverlapSphere(playerPos, 2.8f, overlaps_, motor->coverLayerMask,
                           QueryTriggers::Collide);
    spots_.clear();
    for (const Collider* c : overlaps_) {
      const lc::Cover* cover = c->gameObject().GetComponent<lc::Cover>();
      if (cover && isCoverUseful(*cover)) spots_.push_back(c->transform().position());
    }
    // The upper bound is exclusive, so three spots give index 0, 1 or 2. With no useful cover the
    // code carries on below.
    if (!spots_.empty())
      return spots_[static_cast<std::size_t>(Random::Range(0, static_cast<int>(spots_.size())))];
  }

  float angle = Random::Range(minAngleOffset, maxAngleOffset);
  if (Random::Range(0, 2) == 0) angle = -angle;
  // Offsets of 20 to 60 turn the player-to-base direction by 20 to 60 degrees to either side. Only
  // the direction matters, since the length is replaced below.
  const Vec3 turned = glm::angleAxis(glm::radians(angle), kUp) * (basePosition - playerPos);

  // k runs from 0 to 1 and says how far the direction follows the screen's long axis. Towards or
  // away from the camera it is 1 in portrait and 0 in landscape; sideways it is the reverse.
  // Without a camera it stays 0, which leaves a plain ring.
  float k = 0;
  if (const Camera* camera = Camera::main()) {
    Vec3 c = camera->transform().position();
    c.y = playerPos.y;
    const float theta = glm::radians(AngleBetween(c - playerPos, turned));
    k = Portrait() ? std::abs(std::cos(theta)) : std::abs(std::sin(theta));
  }
  const float minDistance = gameManager ? gameManager->enemyMinPositionDistance : 1.1f;
  const float maxDistance = gameManager ? gameManager->enemyMaxPositionDistance : 3.3f;
  const float elliptical = gameManager ? gameManager->enemyMaxEllipticalDistance : 1.3f;
  // With the fallback numbers the distance is 1.1 to 3.3 at k = 0 and 1.1 to 4.6 at k = 1.
  const float d = Random::Range(minDistance, maxDistance + elliptical * k);
  const float length = glm::length(turned);
  // A base position equal to the player's has no direction, so the offset is zero and the ray
  // below is skipped.
  const Vec3 offset = length > 0 ? turned / length * d : Vec3(0);

  RaycastHit hit;
  const float reach = glm::length(offset);
  if (reach > 0 &&
      Physics::Raycast(playerPos + kUp * 0.3f, offset / reach, hit, reach, environmentLayer)) {
    NavMeshHit onMesh;
    // Something stands between the player and the spot, so the enemy goes to the nav mesh near the
    // hit, or to the hit point itself when no mesh is found within 4.
    if (NavMesh::SamplePosition(hit.point, onMesh, 4)) return onMesh.position;
    return hit.point;
  }
  return playerPos + offset;
}

}  // namespace lc
