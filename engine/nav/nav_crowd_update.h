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
//
// The stages whose work for one agent reads only what the stages before left (walls and
// neighbours, corners, steering, avoidance, moves) run over a WorkerPool, each agent writing only
// its own state; the path queue and the topology pass, which pick agents in crowd order, stay on
// the calling thread. Each thread of a pass takes a lane of scratch of its own (a query, an
// avoidance query, a wall search), so the agents move the same whatever the thread count.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/worker_pool.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_poly_table.h"
#include "engine/nav/nav_proximity.h"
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
  // Makes the scratch of `threads` threads now rather than on the first step that uses them.
  bool Reserve(int threads) { return parts_ && MakeLanes(threads); }
  // Every dtCrowd::addAgent and removeAgent goes through these.
  void Joined(dtCrowd& crowd, int idx);
  void Left(int idx);
  // Drops what refers to the mesh (before the mesh goes).
  void Reset();

  // Called with the crowd index of every agent once the step has moved it, on whichever thread
  // moved it: it may read and write that agent's state alone.
  using Finish = void (*)(void* context, int idx);
  // One step on the calling thread, or spread over `workers`. The first step with more threads
  // than any step before makes their scratch; no other step allocates.
  void Update(dtCrowd& crowd, float dt, Finish finish = nullptr, void* context = nullptr) {
    Update(crowd, dt, serial_, finish, context);
  }
  void Update(dtCrowd& crowd, float dt, WorkerPool& workers, Finish finish = nullptr,
              void* context = nullptr);
  // Where dtLocalBoundary::reset would be called on an agent from outside the step.
  void ResetWalls(int idx);
  const NavWalls& walls(int idx) const { return walls_[static_cast<std::size_t>(idx)]; }
  // dtPathCorridor::movePosition of an agent's corridor, then its position from the corridor.
  void MoveAgent(dtCrowdAgent& ag, const float* pos, dtNavMeshQuery& query,
                 const dtQueryFilter* filter);

 private:
  struct Parts;
  struct Lane;
  // What the other agents read of an agent during the passes, packed by position in agents_:
  // a thread writing its own agents never shares a cache line with one reading them.
  struct Near {
    float pos[3];
    float height;
    float radius;
  };
  // An agent's move in the step, kept here until the last pass writes it back: its neighbours'
  // avoidance reads the agent's velocity from before the move.
  struct Motion {
    float vel[3];
    float nvel[3];
    float disp[3];
  };
  struct Point {
    float p[3];
  };

  // A pass of `body(k, lane)` over the members, spread over the pool from `share` agents up.
  template <class Body>
  void Pass(WorkerPool& workers, int n, int share, Body&& body);
  int LaneOfThisThread();
  bool MakeLanes(int count);

  void Prepare(dtCrowd& crowd, int k, float dt, Lane& lane);
  void CheckPathValidity(dtCrowd& crowd, int k, float dt, Lane& lane);
  void UpdateMoveRequest(dtCrowd& crowd, WorkerPool& workers);
  void QuickSearch(dtCrowd& crowd, int k, Lane& lane);
  void UpdateTopologyOptimization(dtCrowd& crowd, int n);
  void BuildGrid(int n);
  // Walls and neighbours, corners and the wanted velocity of one agent.
  void Steer(dtCrowd& crowd, int k, Lane& lane);
  void Avoid(dtCrowd& crowd, int k, float dt, Lane& lane);
  void Separate(int k, int round);
  void Move(dtCrowd& crowd, int k, Lane& lane);
  int Neighbours(int k, const dtCrowdAgent& self, dtCrowdNeighbour* result) const;
  bool Trusted(const dtCrowdAgent& ag, int idx);

  WorkerPool serial_{1};
  std::unique_ptr<Parts> parts_;
  dtNavMesh* mesh_ = nullptr;
  std::vector<std::unique_ptr<Lane>> lanes_;
  // The thread holding each of the first `claimed_` lanes.
  std::unique_ptr<std::atomic<std::thread::id>[]> laneOwners_;
  std::atomic<int> claimed_{0};
  std::atomic<bool> lanesFull_{false};
  int lastThreads_ = 0;
  std::unique_ptr<std::atomic<bool>[]> taken_;  // this pass's blocks, taken or not
  NavProximityGrid proximity_;
  bool detourGrid_ = false;  // this step's agents lie beyond the grid's reach: Detour's grid
  std::vector<Near> near_;
  std::vector<int> requests_;  // positions of the agents asking for a path this step
  // What the path and topology stages read of an agent, by position, taken after its checks.
  struct Brief {
    float topologyTime;    // its time since the last topology optimisation; -1: not due any
    unsigned char target;  // its target state
    bool active;           // on the mesh and going somewhere
  };
  std::vector<Brief> briefs_;
  std::vector<Motion> motion_;
  // Where each agent stands between the rounds of pushing apart: a round reads one and writes
  // the other, so no thread writes what another reads.
  std::vector<Point> rounds_[2];
  std::vector<int> neighbourSlots_;  // by position: its neighbours' positions in agents_
  NavPolyTable table_;
  NavWallFinder wallFinder_;
  std::vector<NavWalls> walls_;            // by crowd index
  std::vector<int> members_;               // crowd indices of the agents in it, ascending
  std::vector<unsigned char> joinFilter_;  // by crowd index: the query filter it joined with
  std::vector<dtCrowdAgent*> agents_;      // this step's members, in the order of members_
  std::vector<dtPolyRef> pathResult_;
  std::vector<dtPolyRef> moveScratch_;  // MoveAgent's, between steps
  float placementHalfExtents_[3] = {0, 0, 0};
};

}  // namespace lc
