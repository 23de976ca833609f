#pragma once
// What the navigation mesh is built for: the character that walks it, the voxel resolution of
// the build, and the fixed capacity and steering quality of the crowd that walks on it.
#include <cstdint>

namespace lc {

// (Recast's third scheme, layer partitioning, is left out: on a 300-box level it took 80 s.)
enum class NavPartition : std::uint8_t {
  Watershed,  // the best polygons; the default
  Monotone,   // no distance field; long thin polygons that make paths less direct
};

// Steering of the agents. The defaults are tuned for a frame budget (bench/nav): avoidance
// looks at fewer velocity samples and nearer neighbours than Detour's own defaults.
struct NavCrowdSettings {
  int maxAgents = 256;          // [Limit: > 0] agents beyond this are refused (see NavMeshAgent)
  float maxAgentRadius = 1.0f;  // [Limit: > 0] [Units: m] largest agent radius the crowd serves
  // Velocity-obstacle sampling: divisions per ring, rings and refinement depth (Detour's default
  // is 7/2/5). Fewer samples cost less and steer around each other a little later and rougher.
  int avoidanceDivisions = 5;  // [Limit: 1..32]
  int avoidanceRings = 2;      // [Limit: 1..4]
  int avoidanceDepth = 1;      // [Limit: 1..5]
  // How far, in agent radii, an agent looks for neighbours and walls to avoid.
  float collisionQueryRadii = 4.0f;  // [Limit: > 0]
  // How far, in agent radii, the corridor looks ahead for straight shortcuts; 0 turns the
  // per-frame visibility shortcut off (paths are still string-pulled and re-optimised every
  // half second).
  float pathOptimizationRadii = 0.0f;  // [Limit: >= 0]
  bool separation = true;              // agents keep a little apart; avoidance priority scales it
};

struct NavBakeSettings {
  // The walking character.
  float agentRadius = 0.3f;    // [Limit: > 0] [Units: m]
  float agentHeight = 2.0f;    // [Limit: > 0] [Units: m]
  float agentMaxClimb = 0.4f;  // [Limit: >= 0] [Units: m] highest step walked up
  float agentMaxSlope = 45.f;  // [Limit: 0..90] [Units: degrees]

  // The voxel grid the geometry is rasterised into: finer is more exact and slower (half the
  // agent radius keeps the erosion exact; a 300-box level bakes in ~80 ms, at 0.1 m in ~200).
  float cellSize = 0.15f;   // [Limit: > 0] [Units: m] horizontal
  float cellHeight = 0.1f;  // [Limit: > 0] [Units: m] vertical
  NavPartition partition = NavPartition::Watershed;
  float regionMinSize = 8.f;     // [Limit: >= 0] [Units: cells] islands smaller than this² go
  float regionMergeSize = 20.f;  // [Limit: >= 0] [Units: cells] regions smaller than this² merge
  float edgeMaxLength = 12.f;    // [Limit: >= 0] [Units: m] 0: no limit
  float edgeMaxError = 1.3f;     // [Limit: >= 0.1] [Units: cells] outline simplification
  float detailSampleDistance = 6.f;  // [Limit: 0 or >= 0.9] [Units: cells] height detail
  float detailSampleMaxError = 1.f;  // [Limit: >= 0] [Units: cell heights]
  int maxGridCells = 4096 * 4096;    // a larger level must raise cellSize (memory guard)

  int maxSearchNodes = 2048;  // [Limit: 1..65535] path and query search capacity
  NavCrowdSettings crowd;
};

}  // namespace lc
