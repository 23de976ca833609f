#pragma once
// The follow camera's see-through rays: every frame a ray from the camera to the player's body
// and one to each enemy the spawner lists. When something other than the character is struck
// first, every collider within 1 m of each point the ray passes through is asked to turn
// see-through (its OpacityController, on it or below it). Scenery thus stays see-through while
// it hides someone, and turns back by itself two seconds after it stops.
//
// Most of those rays can change nothing: a crowd's rays mostly pass far from any see-through
// scenery, or only near scenery already asked this frame (asking again changes nothing). The
// colliders that can lead to a see-through part are kept with their boxes, and a ray or a
// sphere that cannot reach one still waiting to be asked is not cast: what turns see-through
// is exactly what the full set of rays would turn, in the same order.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"

namespace lc {

class Collider;
class EnemySpawn;
class OpacityController;

class CameraSeeThrough {
 public:
  static constexpr float kReach = 1;  // metres around each point the ray passes through

  CameraSeeThrough();
  // From the camera at `eye`; looks up the player and the spawner on the first call.
  void Update(const Vec3& eye);

 private:
  // A collider whose object holds an OpacityController or has one below it.
  struct Candidate {
    Ref<Collider> collider;
    Vec3 min{0}, max{0};  // its box grown by the reach and a slack, this frame
  };
  void FindReferences();
  void RefreshCandidates();
  // Whether asking the scenery near `c` could still change anything this frame.
  bool Waiting(const Candidate& c) const;
  // Both drop the candidates found no longer waiting: that lasts to the end of the frame.
  bool SegmentMayMatter(const Vec3& from, const Vec3& to);
  bool PointMayMatter(const Vec3& p);
  // Whether a waiting candidate that `touches` accepts is still waiting; drops those that are not.
  template <class Touches>
  bool AnyWaitingWhere(Touches&& touches);
  void LookAt(const Vec3& eye, const GameObject& character, const Vec3& point);

  Ref<GameObject> player_;
  Ref<EnemySpawn> spawner_;
  bool referencesFound_ = false;
  std::uint32_t mask_ = Physics::kAllLayers;
  std::vector<RaycastHit> hits_;
  std::vector<Collider*> near_;
  std::vector<Candidate> candidates_;
  std::vector<const Candidate*> waiting_;        // this frame's candidates not yet asked
  std::vector<OpacityController*> controllers_;  // scratch for the candidates' rebuild
  std::vector<Collider*> colliders_;             // scratch for the candidates' rebuild
  std::uint64_t builtAdded_ = ~0ull, builtRemoved_ = ~0ull;  // the world's counts at the build
  float now_ = 0;
};

}  // namespace lc
