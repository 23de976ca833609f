#include "engine/nav/nav_mesh_world.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/nav/nav_crowd_update.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_mesh_agent.h"

namespace lc {

NavMeshWorld* NavMeshWorld::current_ = nullptr;

NavMeshWorld::NavMeshWorld() : impl_(std::make_unique<Impl>()) {
  assert(!current_ && "only one NavMeshWorld may exist at a time");
  current_ = this;
  // Pooled enemies enable and disable their agents during a match: no growth then.
  impl_->enabled.reserve(1024);
  // Agents enabled before this layer existed wait for the first bake like the others.
  if (World* world = World::CurrentOrNull()) {
    // This runs after current_ is set, so a lookup of the layer from OnEnable finds this object.
    std::vector<NavMeshAgent*> agents;
    world->FindObjectsOfType(agents);
    for (NavMeshAgent* a : agents)
      if (a->isActiveAndEnabled()) a->OnEnable();
  }
}

NavMeshWorld::~NavMeshWorld() {
  // Unregistered first, so the world no longer holds a system whose state is being torn down.
  if (World* world = World::CurrentOrNull()) world->RemoveSystem(*this);
  // Agents can outlive this object, so their indices into the dying crowd are cleared while the
  // list still exists.
  for (NavMeshAgent* a : impl_->enabled) {
    a->index_ = -1;
    a->join_ = NavJoinResult::NoNavMesh;
  }
  impl_.reset();
  current_ = nullptr;
}

NavMeshWorld& NavMeshWorld::Current() {
  assert(current_ && "no NavMeshWorld exists: the app creates one with the level");
  return *current_;
}

NavMeshWorld* NavMeshWorld::CurrentOrNull() {
  return current_;
}

NavBakeResult NavMeshWorld::Bake(const std::vector<Vec3>& vertices,
                                 const std::vector<int>& triangles,
                                 const NavBakeSettings& settings) {
  NavBakeResult result;
  unsigned char* data = nullptr;
  int size = 0;
  if (!BuildNavMeshData(vertices, triangles, settings, data, size, result)) {
    log::Error("{}", result.error);
    return result;
  }
  DetourPtr<dtNavMesh> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    result.ok = false;
    result.error = "navigation bake: Detour refused the built mesh";
    log::Error("{}", result.error);
    return result;
  }
  DetourPtr<dtNavMeshQuery> query(dtAllocNavMeshQuery());
  DetourPtr<dtCrowd> crowd(dtAllocCrowd());
  if (!query || dtStatusFailed(query->init(mesh.get(), settings.maxSearchNodes)) || !crowd ||
      !crowd->init(settings.crowd.maxAgents, settings.crowd.maxAgentRadius, mesh.get())) {
    result.ok = false;
    result.error = "navigation bake: out of memory for the query or the crowd";
    log::Error("{}", result.error);
    return result;
  }
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  avoid.adaptiveDivs = static_cast<unsigned char>(settings.crowd.avoidanceDivisions);
  avoid.adaptiveRings = static_cast<unsigned char>(settings.crowd.avoidanceRings);
  avoid.adaptiveDepth = static_cast<unsigned char>(settings.crowd.avoidanceDepth);
  crowd->setObstacleAvoidanceParams(0, &avoid);

  Impl& w = *impl_;
  for (NavMeshAgent* a : w.enabled) a->index_ = -1;
  w.update->Reset();  // the crowd and its stepper refer to the mesh: they go first
  w.crowd.reset();
  w.query.reset();
  w.settings = settings;
  w.mesh = std::move(mesh);
  w.query = std::move(query);
  w.crowd = std::move(crowd);
  if (!w.update->Init(*w.mesh, settings.crowd.maxAgents, settings.crowd.maxAgentRadius))
    log::Info("navigation: the crowd on this mesh is stepped by Detour");
  else if (World* world = World::CurrentOrNull())
    w.update->Reserve(world->workers().threads());  // the steps' scratch, made here
  w.slots.assign(static_cast<std::size_t>(settings.crowd.maxAgents), nullptr);
  w.turns.assign(static_cast<std::size_t>(settings.crowd.maxAgents), NavCrowdTurn{});
  w.filterCount = 1;
  w.loggedFull = false;
  for (NavMeshAgent* a : w.enabled) NavCrowd::Join(w, *a);
  result.ok = true;
  log::Info("navigation mesh baked: {} polygons, {} vertices", result.polygons, result.vertices);
  return result;
}

void NavMeshWorld::Clear() {
  Impl& w = *impl_;
  // The agents stay in the enabled list, which is how the next Bake finds them.
  for (NavMeshAgent* a : w.enabled) {
    a->index_ = -1;
    a->join_ = NavJoinResult::NoNavMesh;
  }
  w.update->Reset();
  w.crowd.reset();
  w.query.reset();
  w.mesh.reset();
  w.slots.clear();
}

bool NavMeshWorld::hasNavMesh() const {
  return impl_->mesh != nullptr;
}

const NavBakeSettings& NavMeshWorld::settings() const {
  return impl_->settings;
}

int NavMeshWorld::agentCapacity() const {
  // The settings survive Clear, so the crowd decides whether there is capacity.
  return impl_->crowd ? impl_->settings.crowd.maxAgents : 0;
}

int NavMeshWorld::agentCount() const {
  int n = 0;
  // Empty slots hold null, so the occupied ones are counted.
  for (const NavMeshAgent* a : impl_->slots)
    if (a) ++n;
  return n;
}

void NavMeshWorld::OnAnimate() {
  Step(Time::deltaTime());
}

void NavMeshWorld::Step(float dt) {
  if (dt <= 0 || !impl_->crowd) return;
  NavCrowd::Step(*impl_, dt);
}

void NavMeshWorld::OnComponentDestroyed(Component& component) {
  // Agents leave on disable; this covers one destroyed while the world was torn down oddly.
  auto* agent = dynamic_cast<NavMeshAgent*>(&component);
  if (!agent) return;
  // Slots and the enabled list both hold raw pointers, so the agent has to go from both before its
  // memory does.
  NavCrowd::Leave(*impl_, *agent);
  std::erase(impl_->enabled, agent);
}

void NavMeshWorld::DebugTriangles(std::vector<Vec3>& out) const {
  const dtNavMesh* mesh = impl_->mesh.get();
  if (!mesh) return;
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh->getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      // These links are two-point segments with no surface to draw.
      if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const dtPolyDetail& pd = tile->detailMeshes[i];
      for (int j = 0; j < pd.triCount; ++j) {
        // Each detail triangle takes four bytes: three corner indices, then edge flags.
        const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) {
          // Indices below vertCount are polygon corners, the rest continue into the detail
          // vertices: with 4 corners, index 5 reads entry vertBase + 1.
          const float* v = tri[k] < p.vertCount
                               ? &tile->verts[p.verts[tri[k]] * 3]
                               : &tile->detailVerts[(pd.vertBase + tri[k] - p.vertCount) * 3];
          out.push_back(ToVec3(v));
        }
      }
    }
  }
}

// ---------------------------------------------------------------- Impl

NavMeshWorld::Impl::Impl() : update(std::make_unique<NavCrowdUpdate>()) {}
NavMeshWorld::Impl::~Impl() = default;

// The result points at the caller's scratch, so it is valid only as long as that lives. A mask of
// -1 becomes 0xffff, which admits all 16 flags.
const dtQueryFilter* NavMeshWorld::Impl::AreaFilter(int areaMask, dtQueryFilter& scratch) const {
  scratch.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  scratch.setExcludeFlags(0);
  return &scratch;
}

// Agents with equal masks share a filter: the first to bring mask 1 takes filter 1, the next with
// mask 1 reuses it, and mask 2 takes filter 2. The default mask of -1 uses up none.
unsigned char NavMeshWorld::Impl::CrowdFilterFor(int areaMask) {
  const int mask = areaMask & 0xffff;
  if (mask == 0xffff || !crowd) return 0;
  for (int i = 1; i < filterCount; ++i)
    if (filterMasks[static_cast<std::size_t>(i)] == mask) return static_cast<unsigned char>(i);
  if (filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    log::Warn("navigation: more than {} different agent area masks; mask {:#x} walks all areas",
              DT_CROWD_MAX_QUERY_FILTER_TYPE - 1, mask);
    return 0;
  }
  // A filter is set once, before an agent uses it: the crowd step trusts what passed it once.
  const int i = filterCount++;
  filterMasks[static_cast<std::size_t>(i)] = mask;
  crowd->getEditableFilter(i)->setIncludeFlags(static_cast<unsigned short>(mask));
  return static_cast<unsigned char>(i);
}

}  // namespace lc
