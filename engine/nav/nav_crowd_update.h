#pragma once
// Internal to engine/nav: one step of the crowd's agents (paths, steering, avoidance, movement)
// in place of dtCrowd::update. The dtCrowd keeps the agents, their settings and their move
// requests; this runs the same stages over them in the same order, with the same answers, and
// leaves out what cannot change a thing here:
// - the mesh never changes under a crowd, so a polygon that passed an agent's filter once still
//   does: the checks that every corridor, target and wall polygon is still valid are made only
//   for an agent whose filter changed since it joined;
// - corners, the walls near each agent and the short moves that stay on one polygon are worked
//   out over the bake's polygon table (nav_corners.h, nav_walls.h, nav_corridor_move.h) rather
//   than by Detour's general searches. The walls are kept here: the agents' own `boundary` is
//   not used while this steps the crowd.
// Meshes the table does not cover (several tiles, off-mesh links) are stepped by Detour.
#include <memory>
#include <vector>

#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_poly_table.h"
#include "engine/nav/nav_walls.h"

namespace lc {

class NavCrowdUpdate {
 public:
  NavCrowdUpdate();
  ~NavCrowdUpdate();
  NavCrowdUpdate(const NavCrowdUpdate&) = delete;
  NavCrowdUpdate& operator=(const NavCrowdUpdate&) = delete;

  // For a crowd made with dtCrowd::init(maxAgents, maxAgentRadius, &mesh). False when the mesh
  // is not one this covers or memory ran out: Update() then hands over to dtCrowd::update.
  bool Init(dtNavMesh& mesh, int maxAgents, float maxAgentRadius);
  // Every dtCrowd::addAgent and removeAgent goes through these.
  void Joined(dtCrowd& crowd, int idx);
  void Left(int idx);
  // Drops what refers to the mesh (before the mesh goes).
  void Reset();

  void Update(dtCrowd& crowd, float dt);
  // Where dtLocalBoundary::reset would be called on an agent from outside the step.
  void ResetWalls(int idx);
  const NavWalls& walls(int idx) const { return walls_[static_cast<std::size_t>(idx)]; }
  // dtPathCorridor::movePosition of an agent's corridor, then its position from the corridor.
  void MoveAgent(dtCrowdAgent& ag, const float* pos, dtNavMeshQuery& query,
                 const dtQueryFilter* filter);

 private:
  struct Parts;

  void CheckPathValidity(dtCrowd& crowd, int n, float dt);
  void UpdateMoveRequest(dtCrowd& crowd);
  void UpdateTopologyOptimization(dtCrowd& crowd, int n, float dt);
  int Neighbours(const dtCrowdAgent& self, dtCrowdNeighbour* result) const;
  bool Trusted(const dtCrowdAgent& ag, int idx);

  std::unique_ptr<Parts> parts_;
  NavPolyTable table_;
  NavWallFinder wallFinder_;
  std::vector<NavWalls> walls_;            // by crowd index
  std::vector<int> members_;               // crowd indices of the agents in it, ascending
  std::vector<unsigned char> joinFilter_;  // by crowd index: the query filter it joined with
  std::vector<dtCrowdAgent*> agents_;      // this step's members, in the order of members_
  std::vector<dtPolyRef> pathResult_;
  std::vector<dtPolyRef> moveScratch_;
  float placementHalfExtents_[3] = {0, 0, 0};
};

}  // namespace lc
