#include "engine/nav/nav_poly_table.h"

#include <cmath>
#include <cstddef>

namespace lc {

bool NavPolyTable::Build(const dtNavMesh& mesh) {
  Clear();
  const dtMeshTile* tile = nullptr;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh.getTile(i);
    if (!t || !t->header) continue;
    if (tile) return false;
    tile = t;
  }
  if (!tile || tile->header->offMeshConCount != 0 || tile->header->polyCount <= 0) return false;

  unsigned int ip = 0;
  mesh.decodePolyId(mesh.getPolyRefBase(tile), salt_, tile_, ip);
  const int polyCount = tile->header->polyCount;
  polys_.resize(static_cast<std::size_t>(polyCount));
  for (int i = 0; i < polyCount; ++i) {
    const dtPoly& p = tile->polys[i];
    if (p.getType() != DT_POLYTYPE_GROUND) {
      Clear();
      return false;
    }
    for (int k = 0; k < p.vertCount; ++k)
      if (p.neis[k] & DT_EXT_LINK) {  // an edge on a tile border
        Clear();
        return false;
      }
    Poly& out = polys_[static_cast<std::size_t>(i)];
    out.source = &p;
    out.firstVert = static_cast<int>(verts_.size() / 3);
    out.vertCount = p.vertCount;
    for (int k = 0; k < p.vertCount; ++k) {
      const float* v = &tile->verts[p.verts[k] * 3];
      verts_.insert(verts_.end(), v, v + 3);
    }

    out.firstPortal = static_cast<int>(portals_.size());
    for (unsigned int l = p.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
      const dtLink& link = tile->links[l];
      // Links across tile borders are clipped to the neighbour's extent: not covered.
      if (link.side != 0xff) {
        Clear();
        return false;
      }
      Portal portal;
      portal.to = link.ref;
      dtVcopy(portal.left, &tile->verts[p.verts[link.edge] * 3]);
      dtVcopy(portal.right, &tile->verts[p.verts[(link.edge + 1) % p.vertCount] * 3]);
      portals_.push_back(portal);
    }
    out.portalCount = static_cast<int>(portals_.size()) - out.firstPortal;

    // The height detail, corners in the order Detour visits them.
    const dtPolyDetail& pd = tile->detailMeshes[i];
    out.firstTri = static_cast<int>(tris_.size() / 9);
    out.triCount = pd.triCount;
    for (unsigned int j = 0; j < pd.triCount; ++j) {
      const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
      for (int k = 0; k < 3; ++k) {
        const float* v = t[k] < p.vertCount
                             ? &tile->verts[p.verts[t[k]] * 3]
                             : &tile->detailVerts[(pd.vertBase + (t[k] - p.vertCount)) * 3];
        tris_.insert(tris_.end(), v, v + 3);
      }
    }
    // Detour interpolates a level triangle's height as its corner height plus a zero term, and
    // a point on an edge gets its end's height plus zero: exactly that height, unless it is a
    // negative zero (which the sum may turn positive).
    const auto first = tris_.begin() + static_cast<std::ptrdiff_t>(out.firstTri) * 9;
    out.level = out.triCount > 0 && !(first[1] == 0 && std::signbit(first[1]));
    for (auto it = first; out.level && it != tris_.end(); it += 3) out.level = it[1] == first[1];
    for (int k = 0; out.level && k < p.vertCount; ++k)
      out.level = tile->verts[p.verts[k] * 3 + 1] == first[1];
    out.y = out.level ? first[1] : 0;
  }
  mesh_ = &mesh;
  return true;
}

void NavPolyTable::Clear() {
  mesh_ = nullptr;
  polys_.clear();
  verts_.clear();
  portals_.clear();
  tris_.clear();
}

// The point itself when it lies over the polygon (the usual case for a corridor's own position
// and target), otherwise Detour's answer.
bool NavPolyTable::ClosestOnBoundary(const dtNavMeshQuery& query, dtPolyRef ref, const float* pos,
                                     float* closest) const {
  const Poly* poly = Lookup(ref);
  if (poly && Over(*poly, pos)) {
    dtVcopy(closest, pos);
    return true;
  }
  return dtStatusSucceed(query.closestPointOnPolyBoundary(ref, pos, closest));
}

bool NavPolyTable::HeightOver(const dtNavMeshQuery& query, dtPolyRef ref, const Poly& poly,
                              const float* pos, float& height) const {
  if (poly.level) {
    height = poly.y;
    return true;
  }
  const float* t = &tris_[static_cast<std::size_t>(poly.firstTri) * 9];
  for (int j = 0; j < poly.triCount; ++j, t += 9) {
    float h;
    if (dtClosestHeightPointTriangle(pos, t, t + 3, t + 6, h)) {
      height = h;
      return true;
    }
  }
  // On an edge between triangles: Detour's nearest-edge answer.
  return dtStatusSucceed(query.getPolyHeight(ref, pos, &height));
}

}  // namespace lc
