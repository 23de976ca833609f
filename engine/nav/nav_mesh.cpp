/*
 * Answers point and path questions against the current world's Detour query, or reports failure
 * when there is none. Sampling gathers the polygons touching a box around the source, lets a
 * collector keep the closest point, then cuts the box down to a sphere. Path finding snaps both
 * ends to the mesh, finds a chain of polygons between them and pulls that chain tight into
 * corners. Outputs are reset before anything can fail, so a failed call leaves no stale result.
 */
#include "engine/nav/nav_mesh.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/nav/nav_detour.h"

namespace lc {
namespace {

// Nearest point over every polygon the search box touches, by true distance: Detour's own
// findNearestPoly ranks polygons under the point by height above them, not by distance.
class NearestPointQuery final : public dtPolyQuery {
 public:
  NearestPointQuery(const dtNavMeshQuery& query, const float* center)
      : query_(query), center_(center) {}
  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
      const float d = dtVdistSqr(center_, closest);
      // Strictly nearer wins, so of two polygons at equal distance, as on a shared edge, the first
      // one visited is kept along with its area.
      if (d < bestDistSqr) {
        bestDistSqr = d;
        best = refs[i];
        area = polys[i]->getArea();
        dtVcopy(bestPoint, closest);
      }
    }
    (void)tile;
  }
  dtPolyRef best = 0;
  unsigned char area = 0;
  float bestPoint[3] = {0, 0, 0};
  float bestDistSqr = std::numeric_limits<float>::max();

 private:
  const dtNavMeshQuery& query_;
  const float* center_;
};

const NavMeshWorld::Impl* Mesh() {
  const NavMeshWorld* w = NavMeshWorld::CurrentOrNull();
  return w && w->impl().query ? &w->impl() : nullptr;
}

}  // namespace

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  hit.position = source;
  hit.distance = std::numeric_limits<float>::infinity();
  const NavMeshWorld::Impl* w = Mesh();
  // Written as a negated comparison so that a NaN distance is refused along with negative ones;
  // zero passes.
  if (!w || !(maxDistance >= 0)) return false;
  dtQueryFilter scratch;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  NearestPointQuery q(*w->query, Ptr(source));
  w->query->queryPolygons(Ptr(source), extents, w->AreaFilter(areaMask, scratch), &q);
  // The box reaches further than the sphere at its corners: with maxDistance 2, a point offset by
  // (2, 2, 0) is in the box, but its squared distance 8 exceeds 4 and it is rejected.
  if (!q.best || q.bestDistSqr > maxDistance * maxDistance) return false;
  hit.position = ToVec3(q.bestPoint);
  hit.distance = std::sqrt(q.bestDistSqr);
  // Turns the area index into its mask bit: area 0 gives 1, area 3 gives 8.
  hit.mask = 1 << q.area;
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavPathStatus::Invalid;
  const NavMeshWorld::Impl* w = Mesh();
  if (!w) return false;
  dtQueryFilter scratch;
  const dtQueryFilter* filter = w->AreaFilter(areaMask, scratch);
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  w->query->findNearestPoly(Ptr(from), Ptr(w->placementExtents), filter, &startRef, start);
  w->query->findNearestPoly(Ptr(to), Ptr(w->placementExtents), filter, &endRef, end);
  // Detour can report success with a zero ref when the box holds no polygon that passes the
  // filter, so the refs are tested rather than the status.
  if (!startRef || !endRef) return false;

  // On the stack: a caller that keeps its path's corners reserved walks without allocating.
  constexpr int kMaxPolys = 256;
  std::array<dtPolyRef, kMaxPolys> polys;
  int npolys = 0;
  const dtStatus s =
      w->query->findPath(startRef, endRef, start, end, filter, polys.data(), &npolys, kMaxPolys);
  if (dtStatusFailed(s) || npolys == 0) return false;
  // A partial path ends at the polygon nearest the goal: aim at the nearest point on it.
  float target[3];
  dtVcopy(target, end);
  if (polys[static_cast<std::size_t>(npolys - 1)] != endRef)
    w->query->closestPointOnPoly(polys[static_cast<std::size_t>(npolys - 1)], end, target, nullptr);

  std::array<float, kMaxPolys * 3> corners;
  int ncorners = 0;
  w->query->findStraightPath(start, target, polys.data(), npolys, corners.data(), nullptr, nullptr,
                             &ncorners, kMaxPolys);
  for (int i = 0; i < ncorners; ++i)
    path.corners.push_back(ToVec3(&corners[static_cast<std::size_t>(i) * 3]));
  // A chain cut off at kMaxPolys may come without DT_PARTIAL_RESULT, so its last polygon is
  // compared with the goal's as well.
  const bool partial =
      dtStatusDetail(s, DT_PARTIAL_RESULT) || polys[static_cast<std::size_t>(npolys - 1)] != endRef;
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

}  // namespace lc
