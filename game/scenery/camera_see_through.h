#pragma once
// The follow camera's see-through rays: every frame a ray from the camera to the player's body
// and one to each enemy the spawner lists. When something other than the character is struck
// first, every collider within 1 m of each point the ray passes through is asked to turn
// see-through (its OpacityController, on it or below it). Scenery thus stays see-through while
// it hides someone, and turns back by itself two seconds after it stops.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"

namespace lc {

class Collider;
class EnemySpawn;

class CameraSeeThrough {
 public:
  static constexpr float kReach = 1;  // metres around each point the ray passes through

  CameraSeeThrough();
  // From the camera at `eye`; looks up the player and the spawner on the first call.
  void Update(const Vec3& eye);

 private:
  void FindReferences();
  void LookAt(const Vec3& eye, const GameObject& character, const Vec3& point);

  Ref<GameObject> player_;
  Ref<EnemySpawn> spawner_;
  bool referencesFound_ = false;
  std::uint32_t mask_ = Physics::kAllLayers;
  std::vector<RaycastHit> hits_;
  std::vector<Collider*> near_;
};

}  // namespace lc
