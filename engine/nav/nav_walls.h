#pragma once
// Internal to engine/nav: the walls near an agent, which its avoidance steers clear of. This is
// dtLocalBoundary's work (the polygons within reach that do not overlap one another, then their
// solid edges, nearest first) done over the bake's polygon table: Detour looks every polygon up
// by reference, walks its links and tests each polygon it finds against each one found before
// for overlap; here the links are arrays and an overlap, once tested, is remembered for the
// mesh. The walls found are Detour's, in Detour's order.
#include <cfloat>
#include <vector>

#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_poly_table.h"

namespace lc {

struct NavWalls {
  static constexpr int kMaxSegments = 8;
  static constexpr int kMaxPolys = 16;
  struct Segment {
    float s[6];  // from, to
    float d;     // squared distance from the centre
  };

  float center[3] = {FLT_MAX, FLT_MAX, FLT_MAX};  // where they were gathered; FLT_MAX: never
  Segment segments[kMaxSegments];
  int segmentCount = 0;
  dtPolyRef polys[kMaxPolys];
  int polyCount = 0;

  void Reset();
};

class NavWallFinder {
 public:
  // Sizes the search's bookkeeping for the table's mesh (the one allocation).
  void Init(const NavPolyTable& table);
  void Clear();

  // dtLocalBoundary::update: the walls within `range` of `pos`, searched from polygon `ref`.
  void Update(NavWalls& walls, dtPolyRef ref, const float* pos, float range,
              const dtQueryFilter& filter);
  // dtLocalBoundary::isValid: every polygon the walls came from still passes the filter.
  static bool Valid(const NavWalls& walls, const dtNavMeshQuery& query,
                    const dtQueryFilter* filter);

 private:
  int Neighbourhood(dtPolyRef start, const float* center, float radius, const dtQueryFilter& filter,
                    dtPolyRef* result, int maxResult);
  bool Overlap(int a, int b);
  void AddSegment(NavWalls& walls, float dist, const float* s) const;

  const NavPolyTable* table_ = nullptr;
  std::vector<unsigned int> stamp_;    // per polygon: the search that met it
  std::vector<unsigned char> closed_;  // per polygon: expanded or ruled out in that search
  unsigned int search_ = 0;
  std::vector<unsigned char> overlap_;  // per ordered pair: 0 not yet tested, 1 apart, 2 overlap
};

}  // namespace lc
