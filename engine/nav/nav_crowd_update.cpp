#include "engine/nav/nav_crowd_update.h"

#include <algorithm>
#include <cstring>

#include "engine/nav/nav_corners.h"
#include "engine/nav/nav_corridor_move.h"

namespace lc {
namespace {

// The crowd's own constants: its agents must move as Detour's would.
constexpr int kMaxItersPerUpdate = 100;  // path queue search steps per update
constexpr int kMaxPathQueueNodes = 4096;
constexpr int kMaxCommonNodes = 512;  // the local searches' node pool
constexpr int kMaxPathResult = 256;
constexpr int kCheckLookahead = 10;        // corridor polygons checked ahead
constexpr float kTargetReplanDelay = 1;    // [Units: s]
constexpr float kOptTimeThreshold = 0.5f;  // [Units: s] between topology optimisations
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kSeparationRounds = 4;
constexpr unsigned char kUntrusted = 0xff;
constexpr int kMaxProximityIds = 32;  // agents a neighbour search looks at
// Ranges per thread in a pass: enough for a thread that woke late to leave its share to
// the others, few enough that handing them out costs little.
constexpr int kRangesPerThread = 4;
// Handing a pass to the pool costs a few microseconds: fewer agents than this are quicker done
// on the calling thread. Steering and avoidance cost about a microsecond an agent, a move a
// tenth of that (a move with its arrival and turn a little more).
constexpr int kShareSteering = 32;
constexpr int kShareMoves = 128;
constexpr int kShareSearches = 4;  // each quick path search costs several microseconds

// A velocity target has no path to follow, so the path and corner stages pass such agents over. A
// failed target still counts as moving here.
bool Moving(const dtCrowdAgent& ag) {
  return ag.targetState != DT_CROWDAGENT_TARGET_NONE &&
         ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Detour's private replan request: a new search towards the same target.
void RequestReplan(dtCrowdAgent& ag, dtPolyRef ref, const float* pos) {
  ag.targetRef = ref;
  dtVcopy(ag.targetPos, pos);
  // Lets go of a search that may still be queued: the agent no longer holds its reference, so an
  // answer to the old question is not picked up.
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = true;
  ag.targetState = ref ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

// Ordered insert keeping the longest waiting first; the queue holds at most `max`.
int AddToQueue(dtCrowdAgent* agent, float key, float (*keyOf)(const dtCrowdAgent*),
               dtCrowdAgent** queue, int n, int max) {
  // Keys run from largest to smallest, and an equal key goes behind the ones already there. With
  // keys 5 and 3 queued, a key of 4 stops at i = 1, moves the 3 up one place and takes slot 1. In
  // a full queue the last entry drops off; with max 1, a waiting 0.6 is simply overwritten by 0.7.
  int slot = n;
  if (n > 0 && key <= keyOf(queue[n - 1])) {
    if (n >= max) return n;
  } else if (n > 0) {
    int i = 0;
    while (i < n && key < keyOf(queue[i])) ++i;
    const int tgt = i + 1;
    const int move = dtMin(n - i, max - tgt);
    if (move > 0) std::memmove(&queue[tgt], &queue[i], sizeof(dtCrowdAgent*) * move);
    slot = i;
  }
  queue[slot] = agent;
  return dtMin(n + 1, max);
}

float ReplanTime(const dtCrowdAgent* ag) {
  return ag->targetReplanTime;
}
float TopologyTime(const dtCrowdAgent* ag) {
  return ag->topologyOptTime;
}

// Keeps the list sorted from nearest to farthest. When it is full, a farther candidate is refused
// and a nearer one pushes the last entry out, so the nearest `max` remain whatever order the grid
// returns them in.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int n, int max) {
  dtCrowdNeighbour* nei = nullptr;
  if (n == 0) {
    nei = &neis[n];
  } else if (dist >= neis[n - 1].dist) {
    if (n >= max) return n;
    nei = &neis[n];
  } else {
    int i = 0;
    while (i < n && dist > neis[i].dist) ++i;
    const int tgt = i + 1;
    const int move = dtMin(n - i, max - tgt);
    if (move > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * move);
    nei = &neis[i];
  }
  nei->idx = idx;
  nei->dist = dist;
  return dtMin(n + 1, max);
}

// Acceleration is limited; the agent turns and brakes over a few frames. `vel` and `npos` hold
// the agent's and become the new ones.
void Integrate(const dtCrowdAgent& ag, const float* nvel, float* vel, float* npos, float dt) {
  const float maxDelta = ag.params.maxAcceleration * dt;
  float dv[3];
  dtVsub(dv, nvel, vel);
  const float ds = dtVlen(dv);
  if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
  dtVadd(vel, vel, dv);
  if (dtVlen(vel) > 0.0001f)
    dtVmad(npos, npos, vel, dt);
  else
    dtVset(vel, 0, 0, 0);
}

float DistanceToGoal(const dtCrowdAgent& ag, float range) {
  if (!ag.ncorners) return range;
  // Only a last corner flagged as the end is the goal itself. Otherwise the path goes on beyond
  // the known corners, and returning the full range keeps the agent from slowing down at a mere
  // bend.
  if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)
    return dtMin(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
  return range;
}

// Towards the next corner, bent towards the one after it so that turns are cut smoothly.
void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
  if (!ag.ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  const float* p0 = &ag.cornerVerts[0];
  // With a single corner both pointers are the same; the subtraction below then halves the vector
  // without turning it, and normalising gives the straight direction.
  const float* p1 = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
  float dir0[3], dir1[3];
  dtVsub(dir0, p0, ag.npos);
  dtVsub(dir1, p1, ag.npos);
  dir0[1] = 0;
  dir1[1] = 0;
  const float len0 = dtVlen(dir0);
  const float len1 = dtVlen(dir1);
  if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
  // With the next corner at (0, 4) in x and z from the agent and the one after at (3, 4), dir1
  // becomes (0.6, 0.8) and len0 is 4, so the result is (-1.2, 2.4) before normalising: the agent
  // swings wide ahead of the turn. The pull shrinks with len0 as the corner gets near.
  dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
  dir[1] = 0;
  dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
  dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
  if (!ag.ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  dtVsub(dir, &ag.cornerVerts[0], ag.npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

}  // namespace

struct NavCrowdUpdate::Parts {
  DetourPtr<dtNavMeshQuery> query;
  DetourPtr<dtProximityGrid> grid;
  dtPathQueue pathQueue;
};

// One thread's scratch in a pass. Every query starts its scratch afresh, so which lane an agent
// is worked out in never shows.
struct NavCrowdUpdate::Lane {
  DetourPtr<dtNavMeshQuery> query;
  DetourPtr<dtObstacleAvoidanceQuery> avoidance;
  NavWallFinder::Search walls;
  std::vector<dtPolyRef> moveScratch;
};

NavCrowdUpdate::NavCrowdUpdate() = default;
NavCrowdUpdate::~NavCrowdUpdate() = default;

bool NavCrowdUpdate::Init(dtNavMesh& mesh, int maxAgents, float maxAgentRadius) {
  Reset();
  if (maxAgents <= 0 || !table_.Build(mesh)) return false;
  auto parts = std::make_unique<Parts>();
  parts->query.reset(dtAllocNavMeshQuery());
  parts->grid.reset(dtAllocProximityGrid());
  // The same capacities as the crowd's own: a smaller grid or queue would change who is found.
  if (!parts->query || dtStatusFailed(parts->query->init(&mesh, kMaxCommonNodes)) || !parts->grid ||
      !parts->grid->init(maxAgents * 4, maxAgentRadius * 3) ||
      !parts->pathQueue.init(kMaxPathResult, kMaxPathQueueNodes, &mesh)) {
    table_.Clear();
    return false;
  }
  parts_ = std::move(parts);
  mesh_ = &mesh;
  wallFinder_.Init(table_);
  proximity_.Init(maxAgents * 4, maxAgentRadius * 3);
  if (!MakeLanes(1)) {
    Reset();
    return false;
  }
  dtVset(placementHalfExtents_, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f,
         maxAgentRadius * 2.0f);
  const auto count = static_cast<std::size_t>(maxAgents);
  members_.clear();
  members_.reserve(count);
  walls_.assign(count, NavWalls{});
  joinFilter_.assign(count, kUntrusted);
  agents_.assign(count, nullptr);
  near_.assign(count, Near{});
  requests_.assign(count, 0);
  briefs_.assign(count, Brief{});
  motion_.assign(count, Motion{});
  for (std::vector<Point>& round : rounds_) round.assign(count, Point{});
  neighbourSlots_.assign(count * DT_CROWDAGENT_MAX_NEIGHBOURS, 0);
  pathResult_.assign(kMaxPathResult, 0);
  moveScratch_.assign(kMaxPathResult, 0);
  return true;
}

bool NavCrowdUpdate::MakeLanes(int count) {
  if (static_cast<int>(lanes_.size()) >= count) return true;
  while (static_cast<int>(lanes_.size()) < count) {
    auto lane = std::make_unique<Lane>();
    lane->query.reset(dtAllocNavMeshQuery());
    lane->avoidance.reset(dtAllocObstacleAvoidanceQuery());
    if (!lane->query || dtStatusFailed(lane->query->init(mesh_, kMaxCommonNodes)) ||
        !lane->avoidance || !lane->avoidance->init(DT_CROWDAGENT_MAX_NEIGHBOURS, 8))
      return false;
    wallFinder_.InitSearch(lane->walls);
    lane->moveScratch.assign(kMaxPathResult, 0);
    lanes_.push_back(std::move(lane));
  }
  laneOwners_ = std::make_unique<std::atomic<std::thread::id>[]>(lanes_.size());
  taken_ = std::make_unique<std::atomic<bool>[]>(lanes_.size() * kRangesPerThread);
  claimed_.store(0, std::memory_order_relaxed);
  return true;
}

// Must follow addAgent, because the filter type is read from the crowd's agent. The sorted insert
// ignores an index already present, and an index used before by another agent starts with fresh
// walls and a fresh filter record.
void NavCrowdUpdate::Joined(dtCrowd& crowd, int idx) {
  if (!parts_ || idx < 0 || idx >= static_cast<int>(walls_.size())) return;
  const auto i = static_cast<std::size_t>(idx);
  const auto at = std::lower_bound(members_.begin(), members_.end(), idx);
  if (at == members_.end() || *at != idx) members_.insert(at, idx);
  joinFilter_[i] = crowd.getAgent(idx)->params.queryFilterType;
  walls_[i].Reset();
}

// For callers that put an agent's corridor somewhere else themselves, as NavCrowd::Step does for
// one that was off the mesh: the walls gathered at the old place no longer apply.
void NavCrowdUpdate::ResetWalls(int idx) {
  if (parts_ && idx >= 0 && idx < static_cast<int>(walls_.size()))
    walls_[static_cast<std::size_t>(idx)].Reset();
}

void NavCrowdUpdate::Reset() {
  parts_.reset();
  lanes_.clear();
  laneOwners_.reset();
  mesh_ = nullptr;
  wallFinder_.Clear();
  table_.Clear();
  members_.clear();
  walls_.clear();
}

void NavCrowdUpdate::Left(int idx) {
  const auto at = std::lower_bound(members_.begin(), members_.end(), idx);
  if (at != members_.end() && *at == idx) members_.erase(at);
}

// Everything on a corridor, a target or a wall list passed the agent's filter when it got
// there, and the mesh does not change: only a changed filter can make it fail now.
bool NavCrowdUpdate::Trusted(const dtCrowdAgent& ag, int idx) {
  // This only goes one way. An agent that joined with filter 0 and is switched to 2 becomes
  // untrusted, and stays so when switched back to 0, since its corridor may by then hold polygons
  // found under the other filter. Only Joined restores the trust.
  unsigned char& joined = joinFilter_[static_cast<std::size_t>(idx)];
  if (joined != kUntrusted && joined != ag.params.queryFilterType) joined = kUntrusted;
  return joined != kUntrusted;
}

// A thread keeps the lane it first took for as long as the pool keeps its threads; -1 when every
// lane is held (the pool's threads were replaced: the lanes are handed out anew next step).
int NavCrowdUpdate::LaneOfThisThread() {
  const std::thread::id self = std::this_thread::get_id();
  const int claimed =
      std::min(claimed_.load(std::memory_order_acquire), static_cast<int>(lanes_.size()));
  for (int i = 0; i < claimed; ++i)
    if (laneOwners_[static_cast<std::size_t>(i)].load(std::memory_order_acquire) == self) return i;
  const int mine = claimed_.fetch_add(1, std::memory_order_acq_rel);
  if (mine >= static_cast<int>(lanes_.size())) {
    lanesFull_.store(true, std::memory_order_relaxed);
    return -1;
  }
  laneOwners_[static_cast<std::size_t>(mine)].store(self, std::memory_order_release);
  return mine;
}

// The agents are cut into blocks; each thread takes the blocks of its lane first, which hold the
// agents it worked on in the last pass and are still in its cache, then any left over.
template <class Body>
void NavCrowdUpdate::Pass(WorkerPool& workers, int n, int share, Body&& body) {
  if (n <= 0) return;
  const int threads = workers.threads();
  if (threads <= 1 || n < share) {
    for (int k = 0; k < n; ++k) body(k, *lanes_[0]);
    return;
  }
  const int blocks = std::min(n, threads * kRangesPerThread);
  for (int b = 0; b < blocks; ++b)
    taken_[static_cast<std::size_t>(b)].store(false, std::memory_order_relaxed);
  const auto run = [&](int b, Lane& lane) {
    const int end = (b + 1) * n / blocks;
    for (int k = b * n / blocks; k < end; ++k) body(k, lane);
  };
  const auto take = [&](int b) {
    return !taken_[static_cast<std::size_t>(b)].exchange(true, std::memory_order_acq_rel);
  };
  workers.ForRanges(static_cast<std::size_t>(threads), 1, [&](std::size_t, std::size_t) {
    const int laneIndex = LaneOfThisThread();
    if (laneIndex < 0) return;  // the others take its share
    Lane& lane = *lanes_[static_cast<std::size_t>(laneIndex)];
    const int first = laneIndex * kRangesPerThread;
    for (int b = first; b < std::min(blocks, first + kRangesPerThread); ++b)
      if (take(b)) run(b, lane);
    for (int b = 0; b < blocks; ++b)
      if (take(b)) run(b, lane);
  });
}

// The agent's checks, then what the stages on the calling thread read of it, gathered here so
// that they need not fetch the agent from the thread that last wrote it.
void NavCrowdUpdate::Prepare(dtCrowd& crowd, int k, float dt, Lane& lane) {
  CheckPathValidity(crowd, k, dt, lane);
  dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
  Brief& b = briefs_[static_cast<std::size_t>(k)];
  b.target = ag.targetState;
  b.active = ag.state != DT_CROWDAGENT_STATE_INVALID && Moving(ag);
  // The path searches leave the agent moving or not, walking or not, as it is now: its turn
  // for a topology optimisation can be counted here.
  b.topologyTime = -1;
  if (ag.state == DT_CROWDAGENT_STATE_WALKING && Moving(ag) &&
      (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) {
    ag.topologyOptTime += dt;
    b.topologyTime = ag.topologyOptTime;
  }
  // Nor do they move it: the neighbour grid is built from here.
  Near& near = near_[static_cast<std::size_t>(k)];
  dtVcopy(near.pos, ag.npos);
  near.height = ag.params.height;
  near.radius = ag.params.radius;
}

void NavCrowdUpdate::CheckPathValidity(dtCrowd& crowd, int k, float dt, Lane& lane) {
  dtNavMeshQuery& query = *lane.query;
  dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
  if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
  ag.targetReplanTime += dt;
  bool replan = false;
  const int idx = members_[static_cast<std::size_t>(k)];
  NavWalls& walls = walls_[static_cast<std::size_t>(idx)];
  const bool trusted = Trusted(ag, idx);
  const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);

  float agentPos[3];
  dtPolyRef agentRef = ag.corridor.getFirstPoly();
  dtVcopy(agentPos, ag.npos);
  if (!trusted && !query.isValidPolyRef(agentRef, filter)) {
    // Off the filter now: back onto the nearest polygon it may walk.
    float nearest[3];
    dtVcopy(nearest, agentPos);
    agentRef = 0;
    query.findNearestPoly(ag.npos, placementHalfExtents_, filter, &agentRef, nearest);
    dtVcopy(agentPos, nearest);
    if (!agentRef) {
      ag.corridor.reset(0, agentPos);
      ag.partial = false;
      walls.Reset();
      ag.state = DT_CROWDAGENT_STATE_INVALID;
      return;
    }
    ag.corridor.fixPathStart(agentRef, agentPos);
    walls.Reset();
    dtVcopy(ag.npos, agentPos);
    replan = true;
  }

  if (!Moving(ag)) return;

  if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
    if (!trusted && !query.isValidPolyRef(ag.targetRef, filter)) {
      float nearest[3];
      dtVcopy(nearest, ag.targetPos);
      ag.targetRef = 0;
      query.findNearestPoly(ag.targetPos, placementHalfExtents_, filter, &ag.targetRef, nearest);
      dtVcopy(ag.targetPos, nearest);
      replan = true;
    }
    if (!ag.targetRef) {
      ag.corridor.reset(agentRef, agentPos);
      ag.partial = false;
      ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    }
  }

  if (!trusted && !ag.corridor.isValid(kCheckLookahead, &query, filter)) replan = true;

  // The corridor ends short of the target: search on once the last search is a while ago.
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kTargetReplanDelay &&
      ag.corridor.getPathCount() < kCheckLookahead && ag.corridor.getLastPoly() != ag.targetRef)
    replan = true;

  if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE)
    RequestReplan(ag, ag.targetRef, ag.targetPos);
}
// The quick search towards a new goal; the full one is queued when it falls short.
void NavCrowdUpdate::QuickSearch(dtCrowd& crowd, int k, Lane& lane) {
  dtNavMeshQuery& query = *lane.query;
  const int i = members_[static_cast<std::size_t>(k)];
  dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
  const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
  const dtPolyRef* path = ag.corridor.getPath();
  const int npath = ag.corridor.getPathCount();
  constexpr int kMaxRes = 32;
  constexpr int kMaxIter = 20;
  float reqPos[3];
  dtPolyRef reqPath[kMaxRes];
  int reqPathCount = 0;

  query.initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, filter);
  query.updateSlicedFindPath(kMaxIter, nullptr);
  dtStatus status = 0;
  if (ag.targetReplan)  // keep to the current path where it still leads there
    status = query.finalizeSlicedFindPathPartial(path, npath, reqPath, &reqPathCount, kMaxRes);
  else
    status = query.finalizeSlicedFindPath(reqPath, &reqPathCount, kMaxRes);

  if (!dtStatusFailed(status) && reqPathCount > 0) {
    if (reqPath[reqPathCount - 1] != ag.targetRef) {
      status = query.closestPointOnPoly(reqPath[reqPathCount - 1], ag.targetPos, reqPos, nullptr);
      if (dtStatusFailed(status)) reqPathCount = 0;
    } else {
      dtVcopy(reqPos, ag.targetPos);
    }
  } else {
    reqPathCount = 0;
  }
  if (!reqPathCount) {
    dtVcopy(reqPos, ag.npos);
    reqPath[0] = path[0];
    reqPathCount = 1;
  }

  ag.corridor.setCorridor(reqPos, reqPath, reqPathCount);
  walls_[static_cast<std::size_t>(i)].Reset();
  ag.partial = false;
  if (reqPath[reqPathCount - 1] == ag.targetRef) {
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetReplanTime = 0;
  } else {
    ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
  }
}

void NavCrowdUpdate::UpdateMoveRequest(dtCrowd& crowd, WorkerPool& workers) {
  dtNavMeshQuery& query = *parts_->query;
  dtPathQueue& pathQueue = parts_->pathQueue;
  constexpr int kPathMaxAgents = 8;
  dtCrowdAgent* queue[kPathMaxAgents];
  int nqueue = 0;
  const int count = static_cast<int>(members_.size());

  // New requests: each agent's quick search reads only its own corridor and goal; the queue
  // then takes the agents that fell short, in crowd order.
  int nrequests = 0;
  for (int k = 0; k < count; ++k) {
    const Brief& b = briefs_[static_cast<std::size_t>(k)];
    if (b.active && b.target == DT_CROWDAGENT_TARGET_REQUESTING)
      requests_[static_cast<std::size_t>(nrequests++)] = k;
  }
  Pass(workers, nrequests, kShareSearches, [&](int r, Lane& lane) {
    const int k = requests_[static_cast<std::size_t>(r)];
    QuickSearch(crowd, k, lane);
    briefs_[static_cast<std::size_t>(k)].target = agents_[static_cast<std::size_t>(k)]->targetState;
  });
  for (int k = 0; k < count; ++k) {
    const Brief& b = briefs_[static_cast<std::size_t>(k)];
    if (!b.active || b.target != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) continue;
    dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
    nqueue = AddToQueue(&ag, ag.targetReplanTime, ReplanTime, queue, nqueue, kPathMaxAgents);
  }

  for (int i = 0; i < nqueue; ++i) {
    dtCrowdAgent& ag = *queue[i];
    ag.targetPathqRef =
        pathQueue.request(ag.corridor.getLastPoly(), ag.targetRef, ag.corridor.getTarget(),
                          ag.targetPos, crowd.getFilter(ag.params.queryFilterType));
    if (ag.targetPathqRef != DT_PATHQ_INVALID)
      ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  }

  pathQueue.update(kMaxItersPerUpdate);

  // Finished searches: the new path is joined onto the corridor walked meanwhile. Only an agent
  // waiting for the queue or for a path can have one.
  for (int k = 0; k < count; ++k) {
    const unsigned char before = briefs_[static_cast<std::size_t>(k)].target;
    if (before != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH &&
        before != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
      continue;
    const int i = members_[static_cast<std::size_t>(k)];
    dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
    if (ag.targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;

    dtStatus status = pathQueue.getRequestStatus(ag.targetPathqRef);
    if (dtStatusFailed(status)) {
      ag.targetPathqRef = DT_PATHQ_INVALID;
      ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
      ag.targetReplanTime = 0;
      continue;
    }
    if (!dtStatusSucceed(status)) continue;

    const dtPolyRef* path = ag.corridor.getPath();
    const int npath = ag.corridor.getPathCount();
    float targetPos[3];
    dtVcopy(targetPos, ag.targetPos);
    dtPolyRef* res = pathResult_.data();
    const int maxRes = static_cast<int>(pathResult_.size());
    bool valid = true;
    int nres = 0;
    status = pathQueue.getPathResult(ag.targetPathqRef, res, &nres, maxRes);
    if (dtStatusFailed(status) || !nres) valid = false;
    ag.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);

    // The search started where the corridor ended when it was asked for.
    if (valid && path[npath - 1] != res[0]) valid = false;
    if (valid) {
      if (npath > 1) {
        if ((npath - 1) + nres > maxRes) nres = maxRes - (npath - 1);
        std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * nres);
        std::memcpy(res, path, sizeof(dtPolyRef) * (npath - 1));
        nres += npath - 1;
        // There and straight back again is no way to go.
        for (int j = 0; j < nres; ++j) {
          if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
            std::memmove(res + (j - 1), res + (j + 1), sizeof(dtPolyRef) * (nres - (j + 1)));
            nres -= 2;
            j -= 2;
          }
        }
      }
      if (res[nres - 1] != ag.targetRef) {
        float nearest[3];
        status = query.closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr);
        if (dtStatusSucceed(status))
          dtVcopy(targetPos, nearest);
        else
          valid = false;
      }
    }
    if (valid) {
      ag.corridor.setCorridor(targetPos, res, nres);
      walls_[static_cast<std::size_t>(i)].Reset();
      ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    } else {
      ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
    }
    ag.targetReplanTime = 0;
  }
}

void NavCrowdUpdate::UpdateTopologyOptimization(dtCrowd& crowd, int n) {
  if (!n) return;
  constexpr int kOptMaxAgents = 1;
  dtCrowdAgent* queue[kOptMaxAgents];
  int nqueue = 0;
  for (int k = 0; k < n; ++k) {
    if (briefs_[static_cast<std::size_t>(k)].topologyTime < kOptTimeThreshold) continue;
    dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
    nqueue = AddToQueue(&ag, ag.topologyOptTime, TopologyTime, queue, nqueue, kOptMaxAgents);
  }
  for (int i = 0; i < nqueue; ++i) {
    dtCrowdAgent& ag = *queue[i];
    ag.corridor.optimizePathTopology(parts_->query.get(),
                                     crowd.getFilter(ag.params.queryFilterType));
    ag.topologyOptTime = 0;
  }
}

void NavCrowdUpdate::BuildGrid(int n) {
  proximity_.Clear();
  detourGrid_ = false;
  for (int k = 0; k < n; ++k) {
    const Near& near = near_[static_cast<std::size_t>(k)];
    const float* p = near.pos;
    const float r = near.radius;
    if (!proximity_.Add(static_cast<unsigned short>(k), p[0] - r, p[2] - r, p[0] + r, p[2] + r))
      detourGrid_ = true;
  }
  if (!detourGrid_) return;
  dtProximityGrid& grid = *parts_->grid;
  grid.clear();
  for (int k = 0; k < n; ++k) {
    const float* p = near_[static_cast<std::size_t>(k)].pos;
    const float r = near_[static_cast<std::size_t>(k)].radius;
    grid.addItem(static_cast<unsigned short>(k), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
  }
}

// The nearest agents within the query range, by squared distance, as positions in agents_.
int NavCrowdUpdate::Neighbours(int k, const dtCrowdAgent& self, dtCrowdNeighbour* result) const {
  unsigned short ids[kMaxProximityIds];
  const float* pos = self.npos;
  const float range = self.params.collisionQueryRange;
  const int nids = detourGrid_
                       ? parts_->grid->queryItems(pos[0] - range, pos[2] - range, pos[0] + range,
                                                  pos[2] + range, ids, kMaxProximityIds)
                       : proximity_.Query(pos[0] - range, pos[2] - range, pos[0] + range,
                                          pos[2] + range, ids, kMaxProximityIds);
  const float rangeSqr = dtSqr(range);
  int n = 0;
  for (int i = 0; i < nids; ++i) {
    if (ids[i] == k) continue;
    const Near& other = near_[ids[i]];
    float diff[3];
    dtVsub(diff, pos, other.pos);
    if (dtMathFabsf(diff[1]) >= (self.params.height + other.height) / 2.0f) continue;
    diff[1] = 0;
    const float distSqr = dtVlenSqr(diff);
    if (distSqr > rangeSqr) continue;
    n = AddNeighbour(ids[i], distSqr, result, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
  }
  return n;
}

// Called by Update and also by NavCrowd::Step for objects moved from outside. Update passes
// ag.npos itself as `pos`; that works because npos is written only after the corridor has moved.
// It then holds the corridor's position, which may differ from the one asked for.
void NavCrowdUpdate::MoveAgent(dtCrowdAgent& ag, const float* pos, dtNavMeshQuery& query,
                               const dtQueryFilter* filter) {
  if (parts_)
    MoveCorridor(table_, ag.corridor, pos, query, filter, moveScratch_.data(), kMaxPathResult);
  else
    ag.corridor.movePosition(pos, &query, filter);
  dtVcopy(ag.npos, ag.corridor.getPos());
}

void NavCrowdUpdate::Steer(dtCrowd& crowd, int k, Lane& lane) {
  dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
  if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
  const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);

  // Walls and neighbours near the agent. The walls are gathered again once the agent has gone
  // a quarter of its range.
  const int idx = members_[static_cast<std::size_t>(k)];
  NavWalls& walls = walls_[static_cast<std::size_t>(idx)];
  const float updateThr = ag.params.collisionQueryRange * 0.25f;
  if (dtVdist2DSqr(ag.npos, walls.center) > dtSqr(updateThr) ||
      (!Trusted(ag, idx) && !NavWallFinder::Valid(walls, *lane.query, filter)))
    wallFinder_.Update(lane.walls, walls, ag.corridor.getFirstPoly(), ag.npos,
                       ag.params.collisionQueryRange, *filter);
  ag.nneis = Neighbours(k, ag, ag.neis);
  int* slots = &neighbourSlots_[static_cast<std::size_t>(k) * DT_CROWDAGENT_MAX_NEIGHBOURS];
  for (int j = 0; j < ag.nneis; ++j) {
    slots[j] = ag.neis[j].idx;
    ag.neis[j].idx = members_[static_cast<std::size_t>(ag.neis[j].idx)];
  }

  // The corners to steer to.
  if (Moving(ag)) {
    ag.ncorners = FindCorners(table_, ag.corridor, *lane.query, ag.cornerVerts, ag.cornerFlags,
                              ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS);
    if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0) {
      const float* target = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
      ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, lane.query.get(),
                                         filter);
    }
  }

  // The wanted velocity, then pushed apart from the neighbours.
  if (ag.targetState == DT_CROWDAGENT_TARGET_NONE) return;
  float dvel[3] = {0, 0, 0};
  if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
    dtVcopy(dvel, ag.targetPos);
    ag.desiredSpeed = dtVlen(ag.targetPos);
  } else {
    if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
      SmoothSteerDirection(ag, dvel);
    else
      StraightSteerDirection(ag, dvel);
    // Slows down over the last two radii of the path.
    const float slowDownRadius = ag.params.radius * 2;
    const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
    ag.desiredSpeed = ag.params.maxSpeed;
    dtVscale(dvel, dvel, ag.desiredSpeed * speedScale);
  }

  if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
    const float separationDist = ag.params.collisionQueryRange;
    const float invSeparationDist = 1.0f / separationDist;
    const float separationWeight = ag.params.separationWeight;
    float w = 0;
    float disp[3] = {0, 0, 0};
    for (int j = 0; j < ag.nneis; ++j) {
      float diff[3];
      dtVsub(diff, ag.npos, near_[static_cast<std::size_t>(slots[j])].pos);
      diff[1] = 0;
      const float distSqr = dtVlenSqr(diff);
      if (distSqr < 0.00001f) continue;
      if (distSqr > dtSqr(separationDist)) continue;
      const float dist = dtMathSqrtf(distSqr);
      const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
      dtVmad(disp, disp, diff, weight / dist);
      w += 1.0f;
    }
    if (w > 0.0001f) {
      dtVmad(dvel, dvel, disp, 1.0f / w);
      // Detour scales by the squares' ratio, not its root: kept, agents walk by it.
      const float speedSqr = dtVlenSqr(dvel);
      const float desiredSqr = dtSqr(ag.desiredSpeed);
      if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
    }
  }
  dtVcopy(ag.dvel, dvel);
}

// The sampled velocity that keeps clear of neighbours and walls, and the move it makes.
void NavCrowdUpdate::Avoid(dtCrowd& crowd, int k, float dt, Lane& lane) {
  const dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
  Motion& m = motion_[static_cast<std::size_t>(k)];
  float* pos = rounds_[0][static_cast<std::size_t>(k)].p;
  dtVcopy(pos, ag.npos);
  if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
  if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
    dtVcopy(m.nvel, ag.dvel);
  } else {
    dtObstacleAvoidanceQuery& avoidance = *lane.avoidance;
    avoidance.reset();
    for (int j = 0; j < ag.nneis; ++j) {
      const dtCrowdAgent& nei = *crowd.getAgent(ag.neis[j].idx);
      avoidance.addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
    }
    const NavWalls& walls = walls_[static_cast<std::size_t>(members_[static_cast<std::size_t>(k)])];
    for (int j = 0; j < walls.segmentCount; ++j) {
      const float* s = walls.segments[j].s;
      if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) continue;  // walls seen from behind
      avoidance.addSegment(s, s + 3);
    }
    avoidance.sampleVelocityAdaptive(
        ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, m.nvel,
        crowd.getObstacleAvoidanceParams(ag.params.obstacleAvoidanceType));
  }
  dtVcopy(m.vel, ag.vel);
  Integrate(ag, m.nvel, m.vel, pos, dt);
}

// One round of pushing overlapping agents apart: this agent's share, from where everyone stood
// after the round before.
void NavCrowdUpdate::Separate(int k, int round) {
  const dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
  const std::vector<Point>& from = rounds_[round % 2];
  const float* pos = from[static_cast<std::size_t>(k)].p;
  float* to = rounds_[1 - round % 2][static_cast<std::size_t>(k)].p;
  dtVcopy(to, pos);
  if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
  const int idx0 = members_[static_cast<std::size_t>(k)];
  const int* slots = &neighbourSlots_[static_cast<std::size_t>(k) * DT_CROWDAGENT_MAX_NEIGHBOURS];
  float* disp = motion_[static_cast<std::size_t>(k)].disp;
  dtVset(disp, 0, 0, 0);
  float w = 0;
  for (int j = 0; j < ag.nneis; ++j) {
    const auto slot = static_cast<std::size_t>(slots[j]);
    const float neiRadius = near_[slot].radius;
    const int idx1 = ag.neis[j].idx;
    float diff[3];
    dtVsub(diff, pos, from[slot].p);
    diff[1] = 0;
    float dist = dtVlenSqr(diff);
    if (dist > dtSqr(ag.params.radius + neiRadius)) continue;
    dist = dtMathSqrtf(dist);
    float pen = (ag.params.radius + neiRadius) - dist;
    if (dist < 0.0001f) {
      // On top of each other: part sideways, each its own way.
      if (idx0 > idx1)
        dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
      else
        dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
      pen = 0.01f;
    } else {
      pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
    }
    dtVmad(disp, disp, diff, pen);
    w += 1.0f;
  }
  if (w > 0.0001f) {
    const float iw = 1.0f / w;
    dtVscale(disp, disp, iw);
  }
  dtVadd(to, pos, disp);
}

// Onto the mesh along the corridor.
void NavCrowdUpdate::Move(dtCrowd& crowd, int k, Lane& lane) {
  dtCrowdAgent& ag = *agents_[static_cast<std::size_t>(k)];
  if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
  const Motion& m = motion_[static_cast<std::size_t>(k)];
  dtVcopy(ag.nvel, m.nvel);
  dtVcopy(ag.vel, m.vel);
  dtVcopy(ag.disp, m.disp);
  dtVcopy(ag.npos, rounds_[kSeparationRounds % 2][static_cast<std::size_t>(k)].p);
  MoveCorridor(table_, ag.corridor, ag.npos, *lane.query,
               crowd.getFilter(ag.params.queryFilterType), lane.moveScratch.data(), kMaxPathResult);
  dtVcopy(ag.npos, ag.corridor.getPos());
  // Without a path the corridor is just the polygon underfoot.
  if (!Moving(ag)) {
    ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
    ag.partial = false;
  }
}

void NavCrowdUpdate::Update(dtCrowd& crowd, float dt, WorkerPool& workers, Finish finish,
                            void* context) {
  if (!parts_) {
    crowd.update(dt, nullptr);
    if (finish)
      for (int i = 0; i < crowd.getAgentCount(); ++i)
        if (crowd.getAgent(i)->active) finish(context, i);
    return;
  }
  if (!MakeLanes(workers.threads())) {  // out of memory for their scratch: on this thread
    Update(crowd, dt, serial_, finish, context);
    return;
  }
  if (lanesFull_.exchange(false, std::memory_order_relaxed) || workers.threads() != lastThreads_) {
    lastThreads_ = workers.threads();
    claimed_.store(0, std::memory_order_relaxed);
    for (std::size_t i = 0; i < lanes_.size(); ++i)
      laneOwners_[i].store(std::thread::id(), std::memory_order_relaxed);
  }

  // The members in crowd order, as Detour lists its active agents.
  const int n = static_cast<int>(members_.size());
  for (int k = 0; k < n; ++k)
    agents_[static_cast<std::size_t>(k)] =
        crowd.getEditableAgent(members_[static_cast<std::size_t>(k)]);

  // The checks cost a microsecond or two for all the agents, less than handing them out.
  Pass(serial_, n, 0, [&](int k, Lane& lane) { Prepare(crowd, k, dt, lane); });
  UpdateMoveRequest(crowd, workers);
  UpdateTopologyOptimization(crowd, n);
  BuildGrid(n);
  Pass(workers, n, kShareSteering, [&](int k, Lane& lane) { Steer(crowd, k, lane); });
  Pass(workers, n, kShareSteering, [&](int k, Lane& lane) { Avoid(crowd, k, dt, lane); });
  // Overlapping agents are pushed apart, over a few rounds; a round costs less than handing it
  // out.
  for (int round = 0; round < kSeparationRounds; ++round)
    Pass(serial_, n, 0, [&](int k, Lane&) { Separate(k, round); });
  Pass(workers, n, finish ? kShareSteering : kShareMoves, [&](int k, Lane& lane) {
    Move(crowd, k, lane);
    if (finish) finish(context, members_[static_cast<std::size_t>(k)]);
  });
}

}  // namespace lc
