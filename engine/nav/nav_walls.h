#pragma once
// Internal to engine/nav: the walls near an agent, which its avoidance steers clear of. This is
// dtLocalBoundary's work (the polygons within reach that do not overlap one another, then their
// solid edges, nearest first) done over the bake's polygon table: Detour looks every polygon up
// by reference, walks its links and tests each polygon it finds against each one found before
// for overlap; here the links are arrays and an overlap, once tested, is remembered for the
// mesh. The walls found are Detour's, in Detour's order.
#include <atomic>
#include <cfloat>
#include <memory>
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
  // One search's bookkeeping: one per thread that searches at the same time.
  struct Search {
    std::vector<unsigned int> stamp;    // per polygon: the search that met it
    std::vector<unsigned char> closed;  // per polygon: expanded or ruled out in that search
    unsigned int search = 0;
  };

  // Sizes the overlap memory and the finder's own search for the table's mesh.
  void Init(const NavPolyTable& table);
  // Sizes another search for the same mesh.
  void InitSearch(Search& search) const;
  void Clear();

  // dtLocalBoundary::update: the walls within `range` of `pos`, searched from polygon `ref`.
  // The finder's own search; the overload with a search of the caller's may run on several
  // threads at once (the overlaps met are remembered for all of them).
  void Update(NavWalls& walls, dtPolyRef ref, const float* pos, float range,
              const dtQueryFilter& filter) {
    Update(own_, walls, ref, pos, range, filter);
  }
  void Update(Search& search, NavWalls& walls, dtPolyRef ref, const float* pos, float range,
              const dtQueryFilter& filter) const;
  // dtLocalBoundary::isValid: every polygon the walls came from still passes the filter.
  static bool Valid(const NavWalls& walls, const dtNavMeshQuery& query,
                    const dtQueryFilter* filter);

 private:
  int Neighbourhood(Search& search, dtPolyRef start, const float* center, float radius,
                    const dtQueryFilter& filter, dtPolyRef* result, int maxResult) const;
  bool Overlap(int a, int b) const;
  void AddSegment(NavWalls& walls, float dist, const float* s) const;

  const NavPolyTable* table_ = nullptr;
  Search own_;
  // Per ordered pair: 0 not yet tested, 1 apart, 2 overlap. Threads that test the same pair at
  // once find the same answer, so whichever store lands last changes nothing.
  std::unique_ptr<std::atomic<unsigned char>[]> overlap_;
};

}  // namespace lc
