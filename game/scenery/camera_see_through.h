#pragma once
// The follow camera's see-through rays: every frame a ray from the camera to the player's body
// and one to each enemy the spawner lists. When something other than the character is struck
// first, every collider within 1 m of each point the ray passes through is asked to turn
// see-through (its OpacityController, on it or below it). Scenery thus stays see-through while
// it hides someone, and turns back by itself two seconds after it stops.
//
// The rays of a crowd are many: they are cast with the characters' own questions before the
// frame's first Update, on the worker threads, from where the camera stood at the end of the last
// frame, and Update then turns what they found see-through, in the characters' order. Without a
// physics world's pass (or before its first), Update casts them itself.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "engine/physics/query_pass.h"

namespace lc {

class Collider;
class EnemySpawn;

class CameraSeeThrough final : public PhysicsQueryClient {
 public:
  static constexpr float kReach = 1;  // metres around each point the ray passes through

  CameraSeeThrough();
  ~CameraSeeThrough();
  // Joins the physics world's query pass.
  void Start();
  // From the camera at `eye`; looks up the player and the spawner on the first call.
  void Update(const Vec3& eye);

  int PrepareQueries() override;
  void AnswerQueries(int item) override;

 private:
  // One character's ray and the colliders near the points it passed through.
  struct Look {
    const GameObject* character = nullptr;
    Vec3 point{0};
    std::vector<RaycastHit> hits;
    std::vector<Collider*> near;  // every sphere's colliders, one sphere after another
    std::vector<Collider*> sphere;
  };

  void FindReferences();
  void LookAt(const Vec3& eye, const GameObject& character, const Vec3& point);
  // The physics half of a look: fills look.near.
  void Cast(const Vec3& eye, Look& look) const;
  // Turns the scenery among `near` see-through.
  static void Reveal(const std::vector<Collider*>& near);
  Look& LookSlot(std::size_t index);

  Ref<GameObject> player_;
  Ref<EnemySpawn> spawner_;
  bool referencesFound_ = false;
  std::uint32_t mask_ = Physics::kAllLayers;
  Look inline_;  // the look cast by Update itself
  std::vector<Look> looks_;
  std::size_t asked_ = 0;           // looks of this frame's pass
  std::int64_t askedFrame_ = -1;    // the frame of the pass's looks
  Vec3 eye_{0};                     // where Update last had the camera
  std::int64_t updatedFrame_ = -1;  // the frame of that Update
};

}  // namespace lc
