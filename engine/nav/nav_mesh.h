#pragma once
// Queries over the current navigation mesh (NavMeshWorld::Current()). Without a baked mesh
// every query answers "nothing found".
#include <vector>

#include "engine/core/math.h"

namespace lc {

struct NavMeshHit {
  Vec3 position{0};
  float distance = 0;  // from the query point to `position`
  int mask = 0;        // area mask of the polygon found
  bool hit = false;
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
  std::vector<Vec3> corners;  // from the start to the end (or the nearest reachable point)
  NavPathStatus status = NavPathStatus::Invalid;
};

class NavMesh {
 public:
  static constexpr int kAllAreas = -1;
  static constexpr int kWalkableArea = 0;

  // The mesh point nearest to `source` within `maxDistance` (a sphere), on polygons whose area
  // is in `areaMask`. False when none lies that near: then `hit.hit` is false, `hit.position`
  // is `source` itself (a caller that walks there anyway heads for the place it asked about,
  // not the world origin) and `hit.distance` is infinite.
  static bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance,
                             int areaMask = kAllAreas);
  // The corners of the shortest path between the mesh points nearest to `from` and `to`.
  // Allocates only when `path.corners` must grow (a path has at most 256 corners).
  static bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path);
};

}  // namespace lc
