// NavCrowdUpdate must move agents exactly as Detour's own crowd does, whatever the number of
// threads it runs on: crowds on one mesh get the same agents and the same requests, one is
// stepped by dtCrowd::update and the others by NavCrowdUpdate on 1, 2 and 8 threads, and every
// agent must agree bit for bit after every step. Its parts (corners,
// walls, corridor moves, heights) are held against Detour's own functions on cases a crowd seldom
// makes.
#include "engine/nav/nav_crowd_update.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "engine/nav/nav_corners.h"
#include "engine/nav/nav_corridor_move.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_poly_table.h"
#include "engine/nav/nav_proximity.h"
#include "engine/nav/nav_walls.h"
#include "nav_test_support.h"

namespace lc::testing {
namespace {

constexpr int kTwinAgents = 160;

// Detour's path between two random points of the floor below, their nearest points in `a` and
// `b`: its length, 0 where a point has no polygon near or no path joins them.
int RandomPath(const dtNavMeshQuery& query, std::mt19937& rng, float* a, float* b, dtPolyRef* path,
               int maxPath) {
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  const float from[3] = {uniform(-17, 17), 0.5f, uniform(-17, 17)};
  const float to[3] = {uniform(-17, 17), 0.5f, uniform(-17, 17)};
  const float extents[3] = {2, 4, 2};
  const dtQueryFilter all;
  dtPolyRef fromRef = 0, toRef = 0;
  if (dtStatusFailed(query.findNearestPoly(from, extents, &all, &fromRef, a)) || !fromRef ||
      dtStatusFailed(query.findNearestPoly(to, extents, &all, &toRef, b)) || !toRef)
    return 0;
  int npath = 0;
  query.findPath(fromRef, toRef, a, b, &all, path, &npath, maxPath);
  return npath;
}
constexpr unsigned short kHallFlag = 2;  // polygons east of x = 6, barred to filter 1

// Pillars and crates on a 36 × 36 m floor, a step up onto a low stage, a balcony reached by a
// ramp, narrow gaps and a pen without a door: long paths (the quick search falls short and the
// queue takes over), walls near most agents, heights that differ, polygons above others, places
// no path reaches.
Level CrowdLevel() {
  Level l = Level().Floor(-18, -18, 18, 18);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      const float x = -15.f + 6.f * static_cast<float>(i) + static_cast<float>(j % 2);
      const float z = -15.f + 6.f * static_cast<float>(j);
      if ((i + j) % 3 == 0) continue;
      l.Box({x, 0, z}, {x + 1.5f + 0.4f * static_cast<float>(i % 3), 2, z + 1.2f});
    }
  l.Box({-4, 0, 8}, {4, 0.3f, 14});     // the stage, low enough to step onto
  l.Box({-18, 0, -1}, {-9, 2, -0.6f});  // a wall with a gap at its end
  // A balcony over the floor with a ramp up to it: polygons above others, and slopes.
  l.Box({-16, 2.3f, 4}, {-8, 2.6f, 8});
  const int b = static_cast<int>(l.vertices.size());
  l.vertices.insert(l.vertices.end(), {{-8, 2.6f, 4}, {-8, 2.6f, 8}, {-4, 0, 8}, {-4, 0, 4}});
  l.triangles.insert(l.triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  // A closed pen: targets inside it are out of reach, so paths there stay partial.
  l.Box({11, 0, 11}, {17, 2, 11.4f}).Box({11, 0, 16.6f}, {17, 2, 17});
  l.Box({11, 0, 11}, {11.4f, 2, 17}).Box({16.6f, 0, 11}, {17, 2, 17});
  return l;
}

// Everything two agents could differ in, compared bit for bit: the first field that differs.
// NavCrowdUpdate keeps the walls near an agent itself, in place of the agent's `boundary`.
std::string FirstDifference(const dtCrowdAgent& a, const dtCrowdAgent& b, const NavWalls& walls) {
  const auto same = [](const void* x, const void* y, std::size_t n) {
    return std::memcmp(x, y, n) == 0;
  };
  struct Field {
    const char* name;
    const void* x;
    const void* y;
    std::size_t size;
  };
  const Field fields[] = {
      {"active", &a.active, &b.active, sizeof a.active},
      {"state", &a.state, &b.state, sizeof a.state},
      {"partial", &a.partial, &b.partial, sizeof a.partial},
      {"targetState", &a.targetState, &b.targetState, sizeof a.targetState},
      {"targetRef", &a.targetRef, &b.targetRef, sizeof a.targetRef},
      {"targetPos", a.targetPos, b.targetPos, sizeof a.targetPos},
      {"targetPathqRef", &a.targetPathqRef, &b.targetPathqRef, sizeof a.targetPathqRef},
      {"targetReplan", &a.targetReplan, &b.targetReplan, sizeof a.targetReplan},
      {"targetReplanTime", &a.targetReplanTime, &b.targetReplanTime, sizeof a.targetReplanTime},
      {"topologyOptTime", &a.topologyOptTime, &b.topologyOptTime, sizeof a.topologyOptTime},
      {"corridor.pos", a.corridor.getPos(), b.corridor.getPos(), 3 * sizeof(float)},
      {"corridor.target", a.corridor.getTarget(), b.corridor.getTarget(), 3 * sizeof(float)},
      {"boundary.center", a.boundary.getCenter(), walls.center, 3 * sizeof(float)},
      {"nneis", &a.nneis, &b.nneis, sizeof a.nneis},
      {"ncorners", &a.ncorners, &b.ncorners, sizeof a.ncorners},
      {"desiredSpeed", &a.desiredSpeed, &b.desiredSpeed, sizeof a.desiredSpeed},
      {"npos", a.npos, b.npos, sizeof a.npos},
      {"disp", a.disp, b.disp, sizeof a.disp},
      {"dvel", a.dvel, b.dvel, sizeof a.dvel},
      {"nvel", a.nvel, b.nvel, sizeof a.nvel},
      {"vel", a.vel, b.vel, sizeof a.vel},
  };
  for (const Field& f : fields)
    if (!same(f.x, f.y, f.size)) return f.name;
  if (a.corridor.getPathCount() != b.corridor.getPathCount() ||
      !same(a.corridor.getPath(), b.corridor.getPath(),
            sizeof(dtPolyRef) * static_cast<std::size_t>(a.corridor.getPathCount())))
    return "corridor.path";
  const int segs = a.boundary.getSegmentCount();
  if (segs != walls.segmentCount) return "boundary.segments";
  for (int i = 0; i < segs; ++i)
    if (!same(a.boundary.getSegment(i), walls.segments[i].s, 6 * sizeof(float)))
      return "boundary.segments";
  if (!same(a.neis, b.neis, sizeof(dtCrowdNeighbour) * static_cast<std::size_t>(a.nneis)))
    return "neis";
  const auto corners = static_cast<std::size_t>(a.ncorners);
  if (!same(a.cornerVerts, b.cornerVerts, 3 * sizeof(float) * corners) ||
      !same(a.cornerFlags, b.cornerFlags, corners) ||
      !same(a.cornerPolys, b.cornerPolys, sizeof(dtPolyRef) * corners))
    return "corners";
  return {};
}

struct TwinCase {
  const char* name;
  int agents;
  int frames;
  float dt;
  int avoidanceDivisions, avoidanceRings, avoidanceDepth;  // the game's 5/2/1, Detour's 7/2/5
  bool shortcut;       // the corridor's per-frame visibility shortcut
  bool filterChanges;  // agents switch to a filter that bars part of the mesh
  friend void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.name; }
};

class NavCrowdTwinTest : public NavWorldTest, public ::testing::WithParamInterface<TwinCase> {
 protected:
  void SetUp() override {
    Bake(CrowdLevel());
    mesh = nav.impl().mesh.get();
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    ASSERT_TRUE(tile && tile->header);
    // Part of the mesh is a different area before any agent exists: the mesh stays as it is.
    const dtPolyRef base = mesh->getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      float cx = 0;
      for (int k = 0; k < p.vertCount; ++k) cx += tile->verts[p.verts[k] * 3];
      if (cx / static_cast<float>(p.vertCount) > 6) mesh->setPolyFlags(base | i, kHallFlag);
    }
    query.reset(dtAllocNavMeshQuery());
    ASSERT_TRUE(dtStatusSucceed(query->init(mesh, 2048)));
    const TwinCase& c = GetParam();
    std::array<DetourPtr<dtCrowd>*, kSteppers + 1> crowds{&reference};
    for (int i = 0; i < kSteppers; ++i) crowds[static_cast<std::size_t>(i) + 1] = &ours[i].crowd;
    for (DetourPtr<dtCrowd>* crowd : crowds) {
      crowd->reset(dtAllocCrowd());
      ASSERT_TRUE((*crowd)->init(kTwinAgents, 1.0f, mesh));
      dtObstacleAvoidanceParams avoid = *(*crowd)->getObstacleAvoidanceParams(0);
      avoid.adaptiveDivs = static_cast<unsigned char>(c.avoidanceDivisions);
      avoid.adaptiveRings = static_cast<unsigned char>(c.avoidanceRings);
      avoid.adaptiveDepth = static_cast<unsigned char>(c.avoidanceDepth);
      (*crowd)->setObstacleAvoidanceParams(0, &avoid);
      (*crowd)->getEditableFilter(1)->setIncludeFlags(1);
    }
    for (Stepper& o : ours) ASSERT_TRUE(o.update.Init(*mesh, kTwinAgents, 1.0f));
  }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  bool Chance(float p) { return Uniform(0, 1) < p; }

  // A random point on the mesh, or false.
  bool MeshPoint(dtPolyRef& ref, float* at) {
    const float probe[3] = {Uniform(-17, 17), 0.5f, Uniform(-17, 17)};
    const float extents[3] = {2, 4, 2};
    dtQueryFilter all;
    return dtStatusSucceed(query->findNearestPoly(probe, extents, &all, &ref, at)) && ref;
  }

  dtCrowdAgentParams Params(int i) const {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = 0.4f + 0.05f * static_cast<float>(i % 3);
    p.height = 1.8f;
    p.maxAcceleration = 8;
    p.maxSpeed = 3.0f + 0.25f * static_cast<float>(i % 4);
    p.collisionQueryRange = p.radius * 4;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2.0f * static_cast<float>(i % 5) / 4.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (GetParam().shortcut) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (i % 7 == 6) p.updateFlags = 0;  // plain steering, no avoidance, no separation
    return p;
  }

  void Add(int i, const float* at) {
    const dtCrowdAgentParams p = Params(i);
    const int a = reference->addAgent(at, &p);
    for (Stepper& o : ours) {
      const int b = o.crowd->addAgent(at, &p);
      ASSERT_EQ(a, b);
      if (b >= 0) o.update.Joined(*o.crowd, b);
    }
  }

  template <class F>
  void Both(F&& f) {
    f(*reference);
    for (Stepper& o : ours) f(*o.crowd);
  }

  // What the game does to agents between steps, drawn for one agent.
  void Disturb(int idx) {
    dtCrowdAgent& ag = *reference->getEditableAgent(idx);
    if (!ag.active) return;
    dtPolyRef ref = 0;
    float at[3];
    const float r = Uniform(0, 1);
    if (r < 0.012f) {
      if (MeshPoint(ref, at)) Both([&](dtCrowd& c) { c.requestMoveTarget(idx, ref, at); });
    } else if (r < 0.016f) {
      const float v[3] = {Uniform(-3, 3), 0, Uniform(-3, 3)};
      Both([&](dtCrowd& c) { c.requestMoveVelocity(idx, v); });
    } else if (r < 0.019f) {
      Both([&](dtCrowd& c) { c.resetMoveTarget(idx); });
    } else if (r < 0.021f) {
      // Out of the crowd and back in: the slot is reused.
      reference->removeAgent(idx);
      for (Stepper& o : ours) {
        o.crowd->removeAgent(idx);
        o.update.Left(idx);
      }
      if (MeshPoint(ref, at)) Add(idx, at);
    } else if (r < 0.024f) {
      dtCrowdAgentParams p = ag.params;
      p.maxSpeed = Uniform(1, 4);
      p.separationWeight = Uniform(0, 2);
      if (GetParam().filterChanges) p.queryFilterType = p.queryFilterType ? 0 : 1;
      Both([&](dtCrowd& c) { c.updateAgentParameters(idx, &p); });
    } else if (r < 0.35f && ag.state == DT_CROWDAGENT_STATE_WALKING) {
      // Physics pushed the character a little: the corridor follows it, as NavCrowd does.
      const float pushed[3] = {ag.npos[0] + Uniform(-0.08f, 0.08f), ag.npos[1],
                               ag.npos[2] + Uniform(-0.08f, 0.08f)};
      Both([&](dtCrowd& c) {
        dtCrowdAgent& a = *c.getEditableAgent(idx);
        a.corridor.movePosition(pushed, query.get(), c.getFilter(a.params.queryFilterType));
        dtVcopy(a.npos, a.corridor.getPos());
      });
    }
  }

  std::mt19937 rng{20240611};
  dtNavMesh* mesh = nullptr;
  DetourPtr<dtNavMeshQuery> query;
  DetourPtr<dtCrowd> reference;  // stepped by Detour
  // Stepped by NavCrowdUpdate on 1, 2 and 8 threads.
  static constexpr int kSteppers = 3;
  struct Stepper {
    DetourPtr<dtCrowd> crowd;
    NavCrowdUpdate update;
    WorkerPool pool;
  } ours[kSteppers] = {{{}, {}, WorkerPool(1)}, {{}, {}, WorkerPool(2)}, {{}, {}, WorkerPool(8)}};
};

TEST_P(NavCrowdTwinTest, EveryAgentMatchesDetoursCrowdAfterEveryStep) {
  const TwinCase& c = GetParam();
  // Half start in a huddle (overlaps, neighbours, a pair on the very same spot), the others
  // spread out; every one is sent far away on the first frame, more than the queue takes.
  for (int i = 0; i < c.agents; ++i) {
    dtPolyRef ref = 0;
    float at[3] = {Uniform(-1.5f, 1.5f), 0, Uniform(-3, 0)};
    if (i == 1) dtVcopy(at, reference->getAgent(0)->npos);
    if (i >= c.agents / 2) {
      ASSERT_TRUE(MeshPoint(ref, at));
    }
    Add(i, at);
    if (MeshPoint(ref, at)) Both([&](dtCrowd& crowd) { crowd.requestMoveTarget(i, ref, at); });
  }
  int walking = 0, withNeighbours = 0, replans = 0, queued = 0, partial = 0;
  for (int frame = 0; frame < c.frames; ++frame) {
    for (int i = 0; i < c.agents; ++i) Disturb(i);
    reference->update(c.dt, nullptr);
    for (Stepper& o : ours) o.update.Update(*o.crowd, c.dt, o.pool);
    for (int i = 0; i < c.agents; ++i) {
      const dtCrowdAgent& a = *reference->getAgent(i);
      for (const Stepper& o : ours) {
        const std::string diff = FirstDifference(a, *o.crowd->getAgent(i), o.update.walls(i));
        ASSERT_TRUE(diff.empty()) << "agent " << i << " differs in " << diff << " after frame "
                                  << frame << " on " << o.pool.threads() << " threads";
      }
      walking += a.state == DT_CROWDAGENT_STATE_WALKING;
      withNeighbours += a.nneis > 0;
      replans += a.targetReplan;
      queued += a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
      partial += a.partial;
    }
  }
  // The run went through what it is meant to cover.
  EXPECT_GT(walking, c.agents * c.frames / 2);
  EXPECT_GT(withNeighbours, c.frames);
  EXPECT_GT(replans, 0);
  EXPECT_GT(queued, 0);
  EXPECT_GT(partial, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavCrowdTwinTest,
    ::testing::Values(
        TwinCase{"GameSettings", 40, 2400, 1 / 60.f, 5, 2, 1, false, false},
        TwinCase{"DetourDefaults", 32, 2400, 1 / 60.f, 7, 2, 5, false, false},
        TwinCase{"ShortcutsAndSlowFrames", 40, 1200, 1 / 20.f, 5, 2, 1, true, false},
        TwinCase{"FiltersChange", 40, 2400, 1 / 60.f, 5, 2, 1, false, true},
        // A huddle of 75, filters changing: more agents in reach than a neighbour search looks at.
        TwinCase{"Crowded", 150, 600, 1 / 60.f, 5, 2, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The corners of corridors Detour never makes in a crowd: positions off their polygon, broken
// links, single polygons, more corners than asked for.
TEST_F(NavWorldTest, CornersMatchDetoursForAnyCorridor) {
  Bake(CrowdLevel());
  dtNavMesh* mesh = nav.impl().mesh.get();
  const dtNavMeshQuery& query = *nav.impl().query;
  NavPolyTable table;
  ASSERT_TRUE(table.Build(*mesh));
  dtPathCorridor corridor;
  ASSERT_TRUE(corridor.init(256));
  std::mt19937 rng(7);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  dtQueryFilter all;
  dtPolyRef path[256];
  int compared = 0, broken = 0;
  for (int n = 0; n < 3000; ++n) {
    float a[3], b[3];
    int npath = RandomPath(query, rng, a, b, path, 256);
    if (npath == 0) continue;
    if (n % 5 == 1 && npath > 3) {  // a polygon missing in the middle
      std::memmove(path + npath / 2, path + npath / 2 + 1,
                   sizeof(dtPolyRef) * static_cast<std::size_t>(npath - npath / 2 - 1));
      --npath;
      ++broken;
    }
    if (n % 5 == 2) a[0] += uniform(-1, 1);  // the position off its polygon
    if (n % 5 == 3) dtVcopy(a, b);           // standing on the target
    corridor.reset(path[0], a);
    corridor.setCorridor(b, path, npath);
    for (int maxCorners : {1, 2, 4, 8}) {
      float va[8 * 3], vb[8 * 3];
      unsigned char fa[8], fb[8];
      dtPolyRef pa[8], pb[8];
      const int na =
          corridor.findCorners(va, fa, pa, maxCorners, const_cast<dtNavMeshQuery*>(&query), &all);
      const int nb = FindCorners(table, corridor, query, vb, fb, pb, maxCorners);
      ASSERT_EQ(na, nb) << "corridor " << n << ", " << maxCorners << " corners";
      const auto k = static_cast<std::size_t>(na);
      EXPECT_EQ(0, std::memcmp(va, vb, sizeof(float) * 3 * k)) << "corridor " << n;
      EXPECT_EQ(0, std::memcmp(fa, fb, k)) << "corridor " << n;
      EXPECT_EQ(0, std::memcmp(pa, pb, sizeof(dtPolyRef) * k)) << "corridor " << n;
      ++compared;
    }
  }
  EXPECT_GT(compared, 4000);
  EXPECT_GT(broken, 100);
}

// Corridor moves against Detour's: short steps that stay on the polygon (made without Detour's
// search), steps onto the next polygons, long jumps, points off the mesh and corridors that come
// back to their first polygon.
TEST_F(NavWorldTest, CorridorMovesMatchDetours) {
  Bake(CrowdLevel());
  dtNavMeshQuery& query = *nav.impl().query;
  NavPolyTable table;
  ASSERT_TRUE(table.Build(*nav.impl().mesh));
  dtPathCorridor theirs, mine;
  ASSERT_TRUE(theirs.init(256));
  ASSERT_TRUE(mine.init(256));
  std::vector<dtPolyRef> scratch(256);
  std::mt19937 rng(11);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  const float steps[] = {0.05f, 0.3f, 2.0f, 9.0f};
  dtQueryFilter all;
  dtPolyRef path[256];
  int stayed = 0, left = 0, loops = 0;
  for (int n = 0; n < 4000; ++n) {
    float a[3], b[3];
    int npath = RandomPath(query, rng, a, b, path, 200);
    if (npath == 0) continue;
    if (n % 5 == 4 && npath >= 2) {  // there and back before going on: [p0 p1 p0 p1 ...]
      std::memmove(path + 2, path, sizeof(dtPolyRef) * static_cast<std::size_t>(npath));
      npath += 2;
      ++loops;
    }
    const float step = steps[n % 4];
    const float npos[3] = {a[0] + uniform(-step, step), a[1] + uniform(-0.2f, 0.2f),
                           a[2] + uniform(-step, step)};
    const NavPolyTable::Poly* first = table.Lookup(path[0]);
    ASSERT_NE(first, nullptr);
    (table.Over(*first, npos) ? stayed : left) += 1;
    for (dtPathCorridor* c : {&theirs, &mine}) {
      c->reset(path[0], a);
      c->setCorridor(b, path, npath);
    }
    const bool moved = theirs.movePosition(npos, &query, &all);
    ASSERT_EQ(moved, MoveCorridor(table, mine, npos, query, &all, scratch.data(), 256));
    ASSERT_EQ(0, std::memcmp(theirs.getPos(), mine.getPos(), 3 * sizeof(float))) << "move " << n;
    ASSERT_EQ(0, std::memcmp(theirs.getTarget(), mine.getTarget(), 3 * sizeof(float)));
    ASSERT_EQ(theirs.getPathCount(), mine.getPathCount()) << "move " << n;
    ASSERT_EQ(0, std::memcmp(theirs.getPath(), mine.getPath(),
                             sizeof(dtPolyRef) * static_cast<std::size_t>(mine.getPathCount())))
        << "move " << n;
  }
  EXPECT_GT(stayed, 500);
  EXPECT_GT(left, 500);
  EXPECT_GT(loops, 300);
}

// Floor heights against Detour's over every polygon: inside, on its edges and corners, and on
// the lines between its corners, where the height triangles meet.
TEST_F(NavWorldTest, PolygonHeightsMatchDetours) {
  Bake(CrowdLevel());
  const dtNavMesh& mesh = *nav.impl().mesh;
  const dtNavMeshQuery& query = *nav.impl().query;
  NavPolyTable table;
  ASSERT_TRUE(table.Build(mesh));
  const dtMeshTile* tile = mesh.getTile(0);
  const dtPolyRef base = mesh.getPolyRefBase(tile);
  int over = 0;
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPolyRef ref = base | static_cast<dtPolyRef>(i);
    const NavPolyTable::Poly& poly = *table.Lookup(ref);
    const float* v = table.Verts(poly);
    for (int j = 0; j < poly.vertCount; ++j)
      for (int k = 0; k < poly.vertCount; ++k)
        for (float t : {0.f, 0.25f, 0.5f, 0.999f, 1.f}) {
          float p[3];
          dtVlerp(p, &v[j * 3], &v[k * 3], t);
          if (!table.Over(poly, p)) continue;
          ++over;
          float theirs = -99, mine = -99;
          const bool found = dtStatusSucceed(query.getPolyHeight(ref, p, &theirs));
          ASSERT_EQ(found, table.HeightOver(query, ref, poly, p, mine)) << "polygon " << i;
          ASSERT_EQ(0, std::memcmp(&theirs, &mine, sizeof mine)) << "polygon " << i;
        }
  }
  EXPECT_GT(over, tile->header->polyCount * 4);
}

// The walls near a point against dtLocalBoundary's: around the balcony, where the search meets
// polygons lying over others, with a filter that bars part of the mesh, and over short and long
// ranges (long ones fill the wall list and the search's node pool).
TEST_F(NavWorldTest, WallsMatchDetoursLocalBoundary) {
  Bake(CrowdLevel());
  dtNavMesh& mesh = *nav.impl().mesh;
  dtNavMeshQuery& query = *nav.impl().query;
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh).getTile(0);
  const dtPolyRef base = mesh.getPolyRefBase(tile);
  for (int i = 0; i < tile->header->polyCount; ++i)
    if (tile->verts[tile->polys[i].verts[0] * 3] > 6) mesh.setPolyFlags(base | i, kHallFlag);
  NavPolyTable table;
  ASSERT_TRUE(table.Build(mesh));
  NavWallFinder finder;
  finder.Init(table);
  dtQueryFilter all, barred;
  barred.setIncludeFlags(1);
  std::mt19937 rng(5);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  const float extents[3] = {2, 4, 2};
  const float ranges[] = {0.8f, 1.6f, 2.4f, 7.f};
  dtLocalBoundary theirs;
  NavWalls mine;
  int full = 0;
  for (int n = 0; n < 4000; ++n) {
    const bool balcony = n % 2 == 0;
    const float probe[3] = {balcony ? uniform(-17, -3) : uniform(-17, 17),
                            balcony && n % 4 == 0 ? 2.6f : 0.f,
                            balcony ? uniform(3, 9) : uniform(-17, 17)};
    const dtQueryFilter& filter = n % 3 == 0 ? barred : all;
    dtPolyRef ref = 0;
    float p[3];
    if (dtStatusFailed(query.findNearestPoly(probe, extents, &filter, &ref, p)) || !ref) continue;
    const float range = ranges[n % 4];
    theirs.update(ref, p, range, &query, &filter);
    finder.Update(mine, ref, p, range, filter);
    ASSERT_EQ(0, std::memcmp(theirs.getCenter(), mine.center, 3 * sizeof(float))) << n;
    ASSERT_EQ(theirs.getSegmentCount(), mine.segmentCount) << "point " << n;
    for (int i = 0; i < mine.segmentCount; ++i)
      ASSERT_EQ(0, std::memcmp(theirs.getSegment(i), mine.segments[i].s, 6 * sizeof(float)))
          << "point " << n << ", segment " << i;
    ASSERT_EQ(theirs.isValid(&query, &barred), NavWallFinder::Valid(mine, query, &barred));
    full += mine.segmentCount == NavWalls::kMaxSegments;
  }
  EXPECT_GT(full, 200);
}

// The neighbour grid against Detour's: crowds packed past the ids a query may return, agents
// wider than a cell, a pool too small for every agent-cell, boxes on cell edges and around the
// origin (cells of negative coordinates), and agents too far out for Detour's cells.
TEST(NavProximityGridTest, AnswersAsDetoursGrid) {
  struct Case {
    int agents, pool;
    float cell, spread, maxRadius;
  };
  const Case cases[] = {
      {200, 800, 3.f, 30.f, 0.5f},  // the game's: a level of scattered agents
      {150, 600, 3.f, 2.f, 0.5f},   // a huddle: more than 32 in every query
      {100, 400, 1.f, 6.f, 2.5f},   // agents over many cells
      {120, 90, 1.5f, 5.f, 1.f},    // the pool runs out
      {64, 256, 0.5f, 4.f, 0.25f},  // on the cells' edges
  };
  std::mt19937 rng(3);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  int full = 0, queries = 0;
  for (const Case& c : cases) {
    DetourPtr<dtProximityGrid> theirs(dtAllocProximityGrid());
    ASSERT_TRUE(theirs->init(c.pool, c.cell));
    NavProximityGrid mine;
    mine.Init(c.pool, c.cell);
    for (int round = 0; round < 20; ++round) {
      theirs->clear();
      mine.Clear();
      for (int i = 0; i < c.agents; ++i) {
        float x = uniform(-c.spread, c.spread), z = uniform(-c.spread, c.spread);
        if (c.cell == 0.5f) x = std::round(x * 2) / 2, z = std::round(z * 2) / 2;
        const float r = uniform(0.05f, c.maxRadius);
        const auto id = static_cast<unsigned short>(i * 3 + round);  // not their order
        theirs->addItem(id, x - r, z - r, x + r, z + r);
        ASSERT_TRUE(mine.Add(id, x - r, z - r, x + r, z + r));
      }
      for (int q = 0; q < 50; ++q) {
        const float x = uniform(-c.spread, c.spread), z = uniform(-c.spread, c.spread);
        const float r = uniform(0.1f, 4.f);
        for (int maxIds : {6, 32}) {
          unsigned short a[32], b[32];
          const int na = theirs->queryItems(x - r, z - r, x + r, z + r, a, maxIds);
          const int nb = mine.Query(x - r, z - r, x + r, z + r, b, maxIds);
          ASSERT_EQ(na, nb) << "round " << round << ", query " << q;
          ASSERT_EQ(0, std::memcmp(a, b, sizeof(unsigned short) * static_cast<std::size_t>(na)));
          full += na == 32;
          ++queries;
        }
      }
    }
  }
  EXPECT_GT(full, queries / 10);
  // Beyond the cells Detour can name, the caller is told to use Detour's grid.
  NavProximityGrid grid;
  grid.Init(8, 1.f);
  EXPECT_FALSE(grid.Add(0, 40000.f, 0.f, 40001.f, 1.f));
  EXPECT_FALSE(grid.Add(1, 0.f, -40001.f, 1.f, -40000.f));
}

// A mesh of several tiles is not covered: the crowd falls back to Detour's own step.
TEST_F(NavWorldTest, CrowdUpdateRefusesMeshesItDoesNotCover) {
  Bake(CrowdLevel());
  NavPolyTable table;
  EXPECT_TRUE(table.Build(*nav.impl().mesh));
  dtNavMeshParams params{};
  params.tileWidth = params.tileHeight = 10;
  params.maxTiles = 4;
  params.maxPolys = 256;
  DetourPtr<dtNavMesh> empty(dtAllocNavMesh());
  ASSERT_TRUE(dtStatusSucceed(empty->init(&params)));
  EXPECT_FALSE(table.Build(*empty));
  NavCrowdUpdate update;
  EXPECT_FALSE(update.Init(*empty, 8, 1.0f));
}

}  // namespace
}  // namespace lc::testing
