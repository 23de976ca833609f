#include "engine/nav/nav_walls.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lc {
namespace {

// Detour's small search: its node pool holds this many polygons, its queue this many.
constexpr int kTinyNodes = 64;
constexpr int kMaxStack = 48;
// Beyond this many polygons the overlap memory (one byte per pair) is not kept.
constexpr int kMaxRememberedPolys = 2048;

}  // namespace

void NavWalls::Reset() {
  dtVset(center, FLT_MAX, FLT_MAX, FLT_MAX);
  segmentCount = 0;
  polyCount = 0;
}

void NavWallFinder::Init(const NavPolyTable& table) {
  table_ = &table;
  InitSearch(own_);
  const auto n = static_cast<std::size_t>(table.polyCount());
  overlap_.reset();
  if (table.polyCount() <= kMaxRememberedPolys)
    overlap_ = std::make_unique<std::atomic<unsigned char>[]>(n * n);  // all 0
}

void NavWallFinder::InitSearch(Search& search) const {
  const auto n = table_ ? static_cast<std::size_t>(table_->polyCount()) : 0;
  search.stamp.assign(n, 0);
  search.closed.assign(n, 0);
  search.search = 0;
}

void NavWallFinder::Clear() {
  table_ = nullptr;
  own_ = Search{};
  overlap_.reset();
}

bool NavWallFinder::Overlap(int a, int b) const {
  const NavPolyTable& t = *table_;
  const auto test = [&] {
    return dtOverlapPolyPoly2D(t.Verts(t.At(a)), t.At(a).vertCount, t.Verts(t.At(b)),
                               t.At(b).vertCount);
  };
  if (!overlap_) return test();
  std::atomic<unsigned char>& known =
      overlap_[static_cast<std::size_t>(a) * static_cast<std::size_t>(t.polyCount()) +
               static_cast<std::size_t>(b)];
  unsigned char k = known.load(std::memory_order_relaxed);
  if (!k) {
    k = test() ? 2 : 1;
    known.store(k, std::memory_order_relaxed);
  }
  return k == 2;
}

// Detour's findLocalNeighbourhood: breadth first from `start` through edges within `radius`,
// keeping the polygons that do not overlap one found before (on a level above another, only
// the near one counts).
int NavWallFinder::Neighbourhood(Search& search, dtPolyRef start, const float* center, float radius,
                                 const dtQueryFilter& filter, dtPolyRef* result,
                                 int maxResult) const {
  const NavPolyTable& t = *table_;
  const NavPolyTable::Poly* startPoly = t.Lookup(start);
  if (!startPoly || !dtVisfinite(center) || radius < 0 || !std::isfinite(radius) || maxResult < 0)
    return 0;
  std::vector<unsigned int>& stamp = search.stamp;
  std::vector<unsigned char>& closed = search.closed;
  if (++search.search == 0) {  // the stamps wrapped: start them over
    std::fill(stamp.begin(), stamp.end(), 0u);
    search.search = 1;
  }
  const unsigned int self = search.search;
  int nodes = 0;
  const auto meet = [&](int index) {  // Detour's node pool: false once it is full
    const auto i = static_cast<std::size_t>(index);
    if (stamp[i] == self) return true;
    if (nodes >= kTinyNodes) return false;
    ++nodes;
    stamp[i] = self;
    closed[i] = 0;
    return true;
  };

  int queue[kMaxStack];
  int head = 0, count = 0;
  const int startIndex = t.Index(*startPoly);
  meet(startIndex);
  closed[static_cast<std::size_t>(startIndex)] = 1;
  queue[0] = startIndex;
  count = 1;
  const float radiusSqr = dtSqr(radius);

  int n = 0;
  if (n < maxResult) result[n++] = start;
  while (count > 0) {
    const int cur = queue[head];
    head = (head + 1) % kMaxStack;
    --count;
    const NavPolyTable::Poly& curPoly = t.At(cur);
    const NavPolyTable::Portal* links = t.Portals(curPoly);
    for (int l = 0; l < curPoly.portalCount; ++l) {
      const dtPolyRef ref = links[l].to;
      if (!ref) continue;
      const NavPolyTable::Poly* nei = t.Lookup(ref);
      if (!nei) continue;
      const int neiIndex = t.Index(*nei);
      if (!meet(neiIndex) || closed[static_cast<std::size_t>(neiIndex)]) continue;
      if (!NavPolyTable::Passes(filter, *nei)) continue;
      // Only polygons whose edge the circle reaches.
      const NavPolyTable::Portal& portal = *t.PortalTo(curPoly, ref);
      float tseg;
      if (dtDistancePtSegSqr2D(center, portal.left, portal.right, tseg) > radiusSqr) continue;
      closed[static_cast<std::size_t>(neiIndex)] = 1;  // not met again, overlap or not

      // Detour asks whether an earlier polygon is linked to the one being expanded (not to the
      // new one) before testing it for overlap.
      bool overlap = false;
      for (int j = 0; j < n && !overlap; ++j) {
        bool connected = false;
        for (int k = 0; k < curPoly.portalCount && !connected; ++k)
          connected = links[k].to == result[j];
        if (connected) continue;
        overlap = Overlap(neiIndex, t.Index(*t.Lookup(result[j])));
      }
      if (overlap) continue;
      if (n < maxResult) result[n++] = ref;
      if (count < kMaxStack) {
        queue[(head + count) % kMaxStack] = neiIndex;
        ++count;
      }
    }
  }
  return n;
}

// dtLocalBoundary's ordered insert: the nearest segments, at most kMaxSegments.
void NavWallFinder::AddSegment(NavWalls& walls, float dist, const float* s) const {
  NavWalls::Segment* seg = nullptr;
  int& n = walls.segmentCount;
  if (n == 0) {
    seg = &walls.segments[0];
  } else if (dist >= walls.segments[n - 1].d) {
    if (n >= NavWalls::kMaxSegments) return;
    seg = &walls.segments[n];
  } else {
    int i = 0;
    while (i < n && dist > walls.segments[i].d) ++i;
    const int tgt = i + 1;
    const int move = dtMin(n - i, NavWalls::kMaxSegments - tgt);
    if (move > 0)
      std::memmove(&walls.segments[tgt], &walls.segments[i], sizeof(NavWalls::Segment) * move);
    seg = &walls.segments[i];
  }
  seg->d = dist;
  std::memcpy(seg->s, s, sizeof(float) * 6);
  if (n < NavWalls::kMaxSegments) ++n;
}

void NavWallFinder::Update(Search& search, NavWalls& walls, dtPolyRef ref, const float* pos,
                           float range, const dtQueryFilter& filter) const {
  if (!ref) {
    walls.Reset();
    return;
  }
  dtVcopy(walls.center, pos);
  walls.polyCount =
      Neighbourhood(search, ref, pos, range, filter, walls.polys, NavWalls::kMaxPolys);
  walls.segmentCount = 0;
  const NavPolyTable& t = *table_;
  const float rangeSqr = dtSqr(range);
  for (int j = 0; j < walls.polyCount; ++j) {
    // Detour's getPolyWallSegments: the edges without a neighbour the filter lets through.
    const NavPolyTable::Poly& poly = *t.Lookup(walls.polys[j]);
    const float* v = t.Verts(poly);
    for (int i = 0, k = poly.vertCount - 1; i < poly.vertCount; k = i++) {
      const unsigned short nei = poly.source->neis[k];
      if (nei && NavPolyTable::Passes(filter, t.At(nei - 1))) continue;
      float s[6];
      dtVcopy(s, &v[k * 3]);
      dtVcopy(s + 3, &v[i * 3]);
      float tseg;
      const float distSqr = dtDistancePtSegSqr2D(pos, s, s + 3, tseg);
      if (distSqr > rangeSqr) continue;
      AddSegment(walls, distSqr, s);
    }
  }
}

bool NavWallFinder::Valid(const NavWalls& walls, const dtNavMeshQuery& query,
                          const dtQueryFilter* filter) {
  if (!walls.polyCount) return false;
  for (int i = 0; i < walls.polyCount; ++i)
    if (!query.isValidPolyRef(walls.polys[i], filter)) return false;
  return true;
}

}  // namespace lc
