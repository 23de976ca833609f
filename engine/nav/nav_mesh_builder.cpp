// The Recast build pipeline, one solo tile: rasterise, filter, partition, outline, polygonise,
// add height detail, then pack the result as Detour mesh data.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_mesh.h"

namespace lc {
namespace {

// Recast steps through the vertices three floats at a time from the first x, so padding in Vec3
// would shift each vertex after the first.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are handed to Recast as floats");

// Keeps Recast's last error line, so a failed step can say why.
class BuildContext final : public rcContext {
 public:
  // True turns logging on, which doLog depends on; the timers are off because nothing here reads
  // them.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  // Each error replaces the one before it; warnings and progress lines are dropped.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
  }
};

// The objects come from Recast's own allocators, so each must go back through its matching free
// function; the overloads let one deleter serve them all.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The result is false in each case, so a check can record its message and leave in one statement.
bool Fail(NavBakeResult& r, std::string message) {
  r.ok = false;
  r.error = std::move(message);
  return false;
}

bool CheckSettings(const NavBakeSettings& s, NavBakeResult& r) {
  struct Limit {
    const char* name;
    float value;
    bool ok;
    const char* rule;
  };
  // The upper limits for divisions and rings, 32 and 4, are the largest sampling pattern Detour's
  // avoidance holds. NavMeshWorld::Bake later narrows these counts to bytes, which the limits here
  // make lossless.
  const Limit limits[] = {
      {"agentRadius", s.agentRadius, s.agentRadius > 0, "> 0"},
      {"agentHeight", s.agentHeight, s.agentHeight > 0, "> 0"},
      {"agentMaxClimb", s.agentMaxClimb, s.agentMaxClimb >= 0, ">= 0"},
      {"agentMaxSlope", s.agentMaxSlope, s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90, "0..90"},
      {"cellSize", s.cellSize, s.cellSize > 0, "> 0"},
      {"cellHeight", s.cellHeight, s.cellHeight > 0, "> 0"},
      {"regionMinSize", s.regionMinSize, s.regionMinSize >= 0, ">= 0"},
      {"regionMergeSize", s.regionMergeSize, s.regionMergeSize >= 0, ">= 0"},
      {"edgeMaxLength", s.edgeMaxLength, s.edgeMaxLength >= 0, ">= 0"},
      {"edgeMaxError", s.edgeMaxError, s.edgeMaxError >= 0.1f, ">= 0.1"},
      {"detailSampleDistance", s.detailSampleDistance,
       s.detailSampleDistance == 0 || s.detailSampleDistance >= 0.9f, "0 or >= 0.9"},
      {"detailSampleMaxError", s.detailSampleMaxError, s.detailSampleMaxError >= 0, ">= 0"},
      {"maxSearchNodes", float(s.maxSearchNodes), s.maxSearchNodes > 0 && s.maxSearchNodes < 65536,
       "1..65535"},
      {"crowd.maxAgents", float(s.crowd.maxAgents), s.crowd.maxAgents > 0, "> 0"},
      {"crowd.maxAgentRadius", s.crowd.maxAgentRadius, s.crowd.maxAgentRadius > 0, "> 0"},
      {"crowd.avoidanceDivisions", float(s.crowd.avoidanceDivisions),
       s.crowd.avoidanceDivisions >= 1 && s.crowd.avoidanceDivisions <= 32, "1..32"},
      {"crowd.avoidanceRings", float(s.crowd.avoidanceRings),
       s.crowd.avoidanceRings >= 1 && s.crowd.avoidanceRings <= 4, "1..4"},
      {"crowd.avoidanceDepth", float(s.crowd.avoidanceDepth),
       s.crowd.avoidanceDepth >= 1 && s.crowd.avoidanceDepth <= 5, "1..5"},
      {"crowd.collisionQueryRadii", s.crowd.collisionQueryRadii, s.crowd.collisionQueryRadii > 0,
       "> 0"},
      {"crowd.pathOptimizationRadii", s.crowd.pathOptimizationRadii,
       s.crowd.pathOptimizationRadii >= 0, ">= 0"},
  };
  // Only the first broken limit, in table order, is reported. NaN already fails the comparisons;
  // isfinite is there for infinity, which would pass a rule such as "> 0".
  for (const Limit& l : limits)
    if (!l.ok || !std::isfinite(l.value))
      return Fail(
          r, fmt::format("navigation bake setting {} is {}, must be {}", l.name, l.value, l.rule));
  return true;
}

bool CheckGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                   NavBakeResult& r) {
  // BuildNavMeshData takes the address of the first vertex, so an empty list has to stop here.
  if (vertices.empty() || triangles.empty())
    return Fail(r, "navigation bake got no geometry (no vertices or no triangles)");
  // With 7 indices the later division by 3 would give 2 triangles and silently drop the last
  // index.
  if (triangles.size() % 3 != 0)
    return Fail(r, fmt::format("navigation bake: {} triangle indices is not a multiple of 3",
                               triangles.size()));
  // A single NaN or infinite coordinate would spoil the bounds and with them the grid size.
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return Fail(r, fmt::format("navigation bake: vertex {} is not a finite point", i));
  }
  const int n = static_cast<int>(vertices.size());
  // Recast looks vertices up by index without a range check. A bad index at position 7 is reported
  // as triangle 7 / 3 = 2, counted from zero.
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || triangles[i] >= n)
      return Fail(r, fmt::format("navigation bake: triangle {} uses vertex {}, but there are {}",
                                 i / 3, triangles[i], n));
  return true;
}

}  // namespace

bool BuildNavMeshData(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                      const NavBakeSettings& s, unsigned char*& data, int& dataSize,
                      NavBakeResult& r) {
  data = nullptr;
  dataSize = 0;
  if (!CheckSettings(s, r) || !CheckGeometry(vertices, triangles, r)) return false;

  BuildContext ctx;
  const float* verts = &vertices[0].x;
  const int nverts = static_cast<int>(vertices.size());
  const int* tris = triangles.data();
  const int ntris = static_cast<int>(triangles.size() / 3);
  auto step = [&](bool ok, const char* what) {
    if (ok) return true;
    std::string why = ctx.lastError.empty() ? std::string("out of memory?") : ctx.lastError;
    return Fail(r, fmt::format("navigation bake failed while {}: {}", what, why));
  };

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // Counted in doubles before Recast counts them in ints: a vertex a million metres out would
  // overflow its grid size and have the height field ask for terabytes.
  const double cellsX = (double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs + 1;
  const double cellsZ = (double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs + 1;
  if (cellsX * cellsZ > double(s.maxGridCells))
    return Fail(r, fmt::format("navigation bake: bad data: the geometry spans {:.6g} x {:.6g} m "
                               "(from ({:.6g}, {:.6g}, {:.6g}) to ({:.6g}, {:.6g}, {:.6g})), "
                               "{:.3g} cells at cellSize {}, more than maxGridCells {} (a vertex "
                               "far outside the level? else raise cellSize or maxGridCells)",
                               double(cfg.bmax[0]) - cfg.bmin[0], double(cfg.bmax[2]) - cfg.bmin[2],
                               cfg.bmin[0], cfg.bmin[1], cfg.bmin[2], cfg.bmax[0], cfg.bmax[1],
                               cfg.bmax[2], cellsX * cellsZ, cfg.cs, s.maxGridCells));
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (static_cast<long long>(cfg.width) * cfg.height > s.maxGridCells)
    return Fail(r, fmt::format("navigation bake: the level is {}x{} cells at cellSize {}; raise "
                               "cellSize or maxGridCells",
                               cfg.width, cfg.height, cfg.cs));

  // 1. Rasterise the walkable and blocking triangles into voxel spans.
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!step(solid && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch),
            "creating the height field"))
    return false;
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
  if (!step(rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid,
                                 cfg.walkableClimb),
            "rasterising triangles"))
    return false;

  // 2. Drop what the agent cannot stand on: low ceilings, ledges; keep steps it can climb.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  // 3. Compact the open space and shrink it by the agent radius.
  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!step(chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                             *chf),
            "compacting the height field"))
    return false;
  solid.reset();
  if (!step(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "eroding by the agent radius"))
    return false;

  // 4. Partition into simple regions.
  bool partitioned = false;
  switch (s.partition) {
    case NavPartition::Watershed:
      partitioned = rcBuildDistanceField(&ctx, *chf) &&
                    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      partitioned = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
  }
  if (!step(partitioned, "partitioning regions")) return false;

  // 5. Outline the regions and turn them into convex polygons with height detail.
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!step(contours &&
                rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
            "outlining regions"))
    return false;
  if (contours->nconts == 0)
    return Fail(r, "navigation bake: the geometry has no walkable surface for an agent of radius " +
                       fmt::format("{} and height {}", s.agentRadius, s.agentHeight));
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!step(poly && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly),
            "building polygons"))
    return false;
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!step(detail && rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *detail),
            "adding height detail"))
    return false;
  if (poly->nverts >= 0xffff)
    return Fail(r, fmt::format("navigation bake: {} mesh vertices is more than one mesh holds; "
                               "raise cellSize",
                               poly->nverts));

  // 6. Every walkable polygon is area 0; its flags are its area's bit, so an area mask filters.
  for (int i = 0; i < poly->npolys; ++i) {
    if (poly->areas[i] == RC_WALKABLE_AREA) poly->areas[i] = NavMesh::kWalkableArea;
    poly->flags[i] = static_cast<unsigned short>(1u << poly->areas[i]);
  }

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  // The rasteriser rounds a surface up to the next cell, so a floor at a whole number of cells
  // comes out one cell high: lower the mesh by that cell so agents stand on the geometry.
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return Fail(r, "navigation bake failed while packing the mesh for Detour");
  r.polygons = poly->npolys;
  r.vertices = poly->nverts;
  return true;
}

}  // namespace lc
