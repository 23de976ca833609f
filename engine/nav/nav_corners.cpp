#include "engine/nav/nav_corners.h"

#include <cstring>

namespace lc {

namespace {

// The straight path being written: Detour's appendVertex, which folds a point onto the last one
// when they coincide and stops at the end point or when the buffer is full.
struct Straight {
  float* verts;
  unsigned char* flags;
  dtPolyRef* refs;
  int count;
  int max;

  // False once the path is complete (full, or the end appended).
  bool Append(const float* pos, unsigned char f, dtPolyRef ref) {
    if (count > 0 && dtVequal(&verts[(count - 1) * 3], pos)) {
      flags[count - 1] = f;
      refs[count - 1] = ref;
      return true;
    }
    dtVcopy(&verts[count * 3], pos);
    flags[count] = f;
    refs[count] = ref;
    ++count;
    return count < max && f != DT_STRAIGHTPATH_END;
  }
};

// Detour's findStraightPath without area crossings: the funnel over the corridor's portals.
int StraightPath(const NavPolyTable& table, const dtNavMeshQuery& query, const float* startPos,
                 const float* endPos, const dtPolyRef* path, int pathSize, Straight& out) {
  if (!dtVisfinite(startPos) || !dtVisfinite(endPos) || pathSize <= 0 || !path[0] || out.max <= 0)
    return out.count;
  float closestStart[3], closestEnd[3];
  if (!table.ClosestOnBoundary(query, path[0], startPos, closestStart)) return out.count;
  if (!table.ClosestOnBoundary(query, path[pathSize - 1], endPos, closestEnd)) return out.count;
  if (!out.Append(closestStart, DT_STRAIGHTPATH_START, path[0])) return out.count;

  if (pathSize > 1) {
    float apex[3], portalLeft[3], portalRight[3];
    dtVcopy(apex, closestStart);
    dtVcopy(portalLeft, apex);
    dtVcopy(portalRight, apex);
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    dtPolyRef leftPolyRef = path[0], rightPolyRef = path[0];

    for (int i = 0; i < pathSize; ++i) {
      const float* left = closestEnd;
      const float* right = closestEnd;
      if (i + 1 < pathSize) {
        const NavPolyTable::Poly* from = table.Lookup(path[i]);
        const NavPolyTable::Portal* portal = from ? table.PortalTo(*from, path[i + 1]) : nullptr;
        if (!portal) {
          // The corridor breaks here: end on the polygon reached so far.
          if (!table.ClosestOnBoundary(query, path[i], endPos, closestEnd)) return out.count;
          out.Append(closestEnd, 0, path[i]);
          return out.count;
        }
        left = portal->left;
        right = portal->right;
        // Starting right on the first portal: step over it.
        if (i == 0) {
          float t;
          if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
        }
      }

      if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
        if (dtVequal(apex, portalRight) || dtTriArea2D(apex, portalLeft, right) > 0.0f) {
          dtVcopy(portalRight, right);
          rightPolyRef = (i + 1 < pathSize) ? path[i + 1] : 0;
          rightIndex = i;
        } else {
          // The right side crossed the left: the left point is a corner.
          dtVcopy(apex, portalLeft);
          apexIndex = leftIndex;
          const unsigned char flags = leftPolyRef ? 0 : DT_STRAIGHTPATH_END;
          if (!out.Append(apex, flags, leftPolyRef)) return out.count;
          dtVcopy(portalLeft, apex);
          dtVcopy(portalRight, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }

      if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
        if (dtVequal(apex, portalLeft) || dtTriArea2D(apex, portalRight, left) < 0.0f) {
          dtVcopy(portalLeft, left);
          leftPolyRef = (i + 1 < pathSize) ? path[i + 1] : 0;
          leftIndex = i;
        } else {
          dtVcopy(apex, portalRight);
          apexIndex = rightIndex;
          const unsigned char flags = rightPolyRef ? 0 : DT_STRAIGHTPATH_END;
          if (!out.Append(apex, flags, rightPolyRef)) return out.count;
          dtVcopy(portalLeft, apex);
          dtVcopy(portalRight, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
    }
  }
  out.Append(closestEnd, DT_STRAIGHTPATH_END, 0);
  return out.count;
}

}  // namespace

int FindCorners(const NavPolyTable& table, const dtPathCorridor& corridor,
                const dtNavMeshQuery& query, float* cornerVerts, unsigned char* cornerFlags,
                dtPolyRef* cornerPolys, int maxCorners) {
  Straight out{cornerVerts, cornerFlags, cornerPolys, 0, maxCorners};
  int n = StraightPath(table, query, corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                       corridor.getPathCount(), out);
  // Points on the agent itself are no corner to steer to.
  constexpr float kMinTargetDist = 0.01f;
  const float* pos = corridor.getPos();
  while (n > 0) {
    if ((cornerFlags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) ||
        dtVdist2DSqr(&cornerVerts[0], pos) > dtSqr(kMinTargetDist))
      break;
    if (--n == 0) break;
    std::memmove(cornerFlags, cornerFlags + 1, sizeof(unsigned char) * n);
    std::memmove(cornerPolys, cornerPolys + 1, sizeof(dtPolyRef) * n);
    std::memmove(cornerVerts, cornerVerts + 3, sizeof(float) * 3 * n);
  }
  return n;
}

}  // namespace lc
