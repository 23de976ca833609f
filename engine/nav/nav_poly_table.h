#pragma once
// Internal to engine/nav: the polygons of a baked mesh copied into flat arrays once per bake,
// with their portals and height triangles, so that the crowd's per-frame questions (what lies
// across this edge, is this point over that polygon, how high is the floor here) need no
// reference checks, link walks or vertex gathering. The answers are Detour's, bit for bit;
// where Detour would take a rare path (a point on a triangle's edge, a reference that is not
// a polygon) the question goes to Detour itself.
//
// Only meshes of one tile without off-mesh links are covered (every level bakes that way);
// Build() says false for others.
#include <vector>

#include "engine/nav/nav_detour.h"

namespace lc {

class NavPolyTable {
 public:
  struct Poly {
    int firstVert = 0;  // into verts(), three floats each
    int vertCount = 0;
    int firstPortal = 0;
    int portalCount = 0;
    int firstTri = 0;  // into the height triangles, nine floats each
    int triCount = 0;
    const dtPoly* source = nullptr;  // its flags, for the query filters
    // Every corner and height sample at this height (not -0): the floor is level.
    bool level = false;
    float y = 0;
  };
  // One per link of the polygon, in Detour's link order.
  struct Portal {
    dtPolyRef to = 0;
    float left[3];
    float right[3];
  };

  bool Build(const dtNavMesh& mesh);
  void Clear();

  // Null for a reference that is not a polygon of the mesh (Detour's validity test).
  const Poly* Lookup(dtPolyRef ref) const {
    unsigned int salt = 0, it = 0, ip = 0;
    mesh_->decodePolyId(ref, salt, it, ip);
    if (salt != salt_ || it != tile_ || ip >= polys_.size()) return nullptr;
    return &polys_[ip];
  }
  const float* Verts(const Poly& p) const {
    return &verts_[static_cast<std::size_t>(p.firstVert) * 3];
  }
  bool Over(const Poly& p, const float* pos) const {
    return dtPointInPolygon(pos, Verts(p), p.vertCount);
  }
  const Portal* Portals(const Poly& p) const { return portals_.data() + p.firstPortal; }
  // The edge shared with `to` (Detour's getPortalPoints: the first link to it), or null when
  // they are not linked.
  const Portal* PortalTo(const Poly& from, dtPolyRef to) const {
    const Portal* p = Portals(from);
    for (int k = 0; k < from.portalCount; ++k)
      if (p[k].to == to) return &p[k];
    return nullptr;
  }
  int polyCount() const { return static_cast<int>(polys_.size()); }
  int Index(const Poly& p) const { return static_cast<int>(&p - polys_.data()); }
  const Poly& At(int index) const { return polys_[static_cast<std::size_t>(index)]; }

  // The default filter's test (its own is not exported): one of the included flags, none of
  // the excluded.
  static bool Passes(const dtQueryFilter& filter, const Poly& p) {
    return (p.source->flags & filter.getIncludeFlags()) != 0 &&
           (p.source->flags & filter.getExcludeFlags()) == 0;
  }

  // Detour's closestPointOnPolyBoundary.
  bool ClosestOnBoundary(const dtNavMeshQuery& query, dtPolyRef ref, const float* pos,
                         float* closest) const;
  // Detour's getPolyHeight for a point already known to be over the polygon.
  bool HeightOver(const dtNavMeshQuery& query, dtPolyRef ref, const Poly& poly, const float* pos,
                  float& height) const;

 private:
  const dtNavMesh* mesh_ = nullptr;
  unsigned int salt_ = 0;
  unsigned int tile_ = 0;
  std::vector<Poly> polys_;
  std::vector<float> verts_;
  std::vector<Portal> portals_;
  std::vector<float> tris_;
};

}  // namespace lc
