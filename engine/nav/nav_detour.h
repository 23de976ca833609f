#pragma once
// Internal to engine/nav: the Detour objects behind NavMeshWorld and the crowd bookkeeping.
// Not for other layers (their headers stay free of Detour types).
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_mesh_world.h"

namespace lc {

class NavMeshAgent;
class NavCrowdUpdate;

struct DetourDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
  void operator()(dtProximityGrid* p) const { dtFreeProximityGrid(p); }
  void operator()(dtObstacleAvoidanceQuery* p) const { dtFreeObstacleAvoidanceQuery(p); }
};
template <class T>
using DetourPtr = std::unique_ptr<T, DetourDeleter>;

inline const float* Ptr(const Vec3& v) {
  return &v.x;
}
inline Vec3 ToVec3(const float* p) {
  return Vec3(p[0], p[1], p[2]);
}

// Builds Detour mesh data (owned by the caller, freed with dtFree) from triangles. False with
// `result.error` set on bad input or a failed build step.
bool BuildNavMeshData(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                      const NavBakeSettings& settings, unsigned char*& data, int& dataSize,
                      NavBakeResult& result);

// An agent's turn in a crowd step: its rotation before, then after, and whether it is set.
struct NavCrowdTurn {
  Quat rotation;
  bool changed = false;
};

struct NavMeshWorld::Impl {
  Impl();
  ~Impl();
  NavBakeSettings settings;
  DetourPtr<dtNavMesh> mesh;
  DetourPtr<dtNavMeshQuery> query;
  DetourPtr<dtCrowd> crowd;
  std::vector<NavMeshAgent*> enabled;  // enabled agents, in creation order
  std::vector<NavMeshAgent*> slots;    // crowd index -> agent
  std::vector<NavCrowdTurn> turns;     // crowd index -> the step's turn
  // Crowd query filter 0 walks every area; the others serve agents with an area mask.
  std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> filterMasks{};
  int filterCount = 1;
  bool loggedFull = false;
  // Half extents of the search for the mesh under a destination or a warp.
  Vec3 placementExtents{2.f, 4.f, 2.f};
  // Steps the crowd; declared last so that it lets go of the mesh first.
  std::unique_ptr<NavCrowdUpdate> update;

  const dtQueryFilter* AreaFilter(int areaMask, dtQueryFilter& scratch) const;
  unsigned char CrowdFilterFor(int areaMask);
};

// The crowd side of NavMeshAgent (nav_crowd.cpp).
struct NavCrowd {
  static void Join(NavMeshWorld::Impl& w, NavMeshAgent& a);
  static void Leave(NavMeshWorld::Impl& w, NavMeshAgent& a);
  static void Step(NavMeshWorld::Impl& w, float dt);
  // An agent's arrival and turn once the step has moved it (NavCrowdUpdate::Finish).
  static void Finish(void* context, int idx);
  static void FillParams(NavMeshWorld::Impl& w, const NavMeshAgent& a, dtCrowdAgentParams& p);
  static void RequestTarget(NavMeshWorld::Impl& w, NavMeshAgent& a);
};

}  // namespace lc
