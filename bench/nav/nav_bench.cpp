// Navigation costs on a level the size of the game's: the bake of ~300 boxes, and one crowd
// step for 20 and 200 agents, with the tuned steering, with Detour's own settings in our step,
// and with Detour's own step (`dtCrowd::update`) on the same mesh, agents and settings.
#include <DetourAlloc.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_world.h"

namespace {
// Heap allocations of our code and of Detour, to show the crowd step makes none.
std::atomic<long> g_allocations{0};
void* CountedDetourAlloc(std::size_t n, dtAllocHint) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void DetourFree(void* p) {
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using lc::Vec3;

struct Level {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
};

// A 60 x 60 m floor with 300 boxes: cover, pillars and counters on a jittered grid.
Level BoxLevel() {
  Level l;
  lc::AppendFloor(l.vertices, l.triangles, -30, -30, 30, 30);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> jitter(-0.6f, 0.6f), size(0.4f, 1.4f), height(0.5f, 2.5f);
  for (int i = 0; i < 300; ++i) {
    const float x = -28.f + 3.3f * static_cast<float>(i % 17) + jitter(rng);
    const float z = -28.f + 3.1f * static_cast<float>(i / 17) + jitter(rng);
    const float hx = size(rng), hz = size(rng);
    lc::AppendBox(l.vertices, l.triangles, {x - hx, 0, z - hz}, {x + hx, height(rng), z + hz});
  }
  return l;
}

const Level& TheLevel() {
  static const Level level = BoxLevel();
  return level;
}

void BM_BakeBoxLevel(benchmark::State& state) {
  const Level& level = TheLevel();
  lc::NavBakeSettings settings;
  settings.partition = static_cast<lc::NavPartition>(state.range(0));
  settings.cellSize = static_cast<float>(state.range(1)) / 100.f;
  lc::log::SetMinimumLevel(lc::log::Level::Warn);
  lc::NavMeshWorld nav;
  int polygons = 0;
  for (auto _ : state) {
    lc::NavBakeResult r = nav.Bake(level.vertices, level.triangles, settings);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    polygons = r.polygons;
  }
  state.counters["boxes"] = 300;
  state.counters["polygons"] = polygons;
  state.SetLabel(state.range(0) == 0 ? "watershed" : "monotone");
}
// range(0): partition (0 watershed, 1 monotone); range(1): cell size in cm.
BENCHMARK(BM_BakeBoxLevel)->ArgsProduct({{0, 1}, {10, 15, 20}})->Unit(benchmark::kMillisecond);

// Steering as Detour ships it: the comparison for the tuned defaults of NavCrowdSettings.
lc::NavCrowdSettings DetourDefaults() {
  lc::NavCrowdSettings s;
  s.avoidanceDivisions = 7;
  s.avoidanceRings = 2;
  s.avoidanceDepth = 5;
  s.collisionQueryRadii = 12;
  s.pathOptimizationRadii = 30;
  return s;
}

// range(0): agents; range(1): 0 tuned, 1 Detour's defaults in our step, 2 Detour's defaults in
// Detour's own `dtCrowd::update` (the crowd alone: no transforms read or written); range(2): 0
// spread over the level, 1 converging on a 6 m circle around one point (enemies closing on the
// player); range(3): the world's worker threads our step runs on (Detour's own runs on one).
void BM_CrowdStep(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const bool stock = state.range(1) == 2;
  const bool detour = state.range(1) >= 1;
  const bool converge = state.range(2) == 1;
  const int threads = static_cast<int>(state.range(3));
  lc::log::SetMinimumLevel(lc::log::Level::Warn);
  lc::RegisterNavComponents();
  lc::NavMeshWorld nav;
  lc::World world;
  world.SetWorkerThreads(threads);
  if (world.workers().threads() != threads) return state.SkipWithError("no such thread count");
  lc::NavBakeSettings settings;
  if (detour) settings.crowd = DetourDefaults();
  const Level& level = TheLevel();
  if (lc::NavBakeResult r = nav.Bake(level.vertices, level.triangles, settings); !r.ok) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-28, 28), around(-6, 6);
  auto meshPoint = [&](bool near) {
    lc::NavMeshHit hit;
    for (;;) {
      const Vec3 p = near ? Vec3(around(rng), 0, around(rng)) : Vec3(coord(rng), 0, coord(rng));
      if (lc::NavMesh::SamplePosition(p, hit, 1.0f)) return hit.position;
    }
  };
  for (int i = 0; i < agents; ++i) {
    lc::GameObject& go = world.CreateObject("Enemy");
    go.transform().SetPosition(meshPoint(false));
    lc::NavMeshAgent& a = go.AddComponent<lc::NavMeshAgent>();
    a.SetRadius(0.4f);
    a.SetAvoidancePriority(i % 100);
    a.SetDestination(meshPoint(converge));
  }
  dtCrowd& detourCrowd = *nav.impl().crowd;
  const auto step = [&] {
    if (stock)
      detourCrowd.update(1.0f / 60.0f, nullptr);
    else
      nav.Step(1.0f / 60.0f);
  };
  for (int i = 0; i < 30; ++i) step();  // paths planned, everyone walking

  // Agents on the mesh, and those of them moving, counted in the crowd itself, so both steps
  // are checked alike.
  const auto count = [&](bool moving) {
    int n = 0;
    for (int i = 0; i < detourCrowd.getAgentCount(); ++i) {
      const dtCrowdAgent* ag = detourCrowd.getAgent(i);
      n += ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING &&
           (!moving || dtVlenSqr(ag->vel) > 0.01f);
    }
    return n;
  };
  if (count(false) != agents) return state.SkipWithError("not every agent is on the mesh");
  if (count(true) < agents * 3 / 4) return state.SkipWithError("most agents stand still");

  dtAllocSetCustom(CountedDetourAlloc, DetourFree);
  long allocations = 0;
  long frames = 0;
  long walkers = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    step();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    if (++frames % 60 == 0) {
      state.PauseTiming();
      walkers += count(true);
      // Those near their goal or stopped short of it (a goal on a box top is out of reach) get
      // a new one, by the same rule for both steps.
      const std::vector<lc::NavMeshAgent*>& slots = nav.impl().slots;
      for (int i = 0; i < detourCrowd.getAgentCount(); ++i) {
        const dtCrowdAgent* ag = detourCrowd.getAgent(i);
        if (ag->active && slots[static_cast<std::size_t>(i)] &&
            (dtVdist2D(ag->npos, ag->targetPos) <= 1.0f || dtVlenSqr(ag->vel) <= 0.01f))
          slots[static_cast<std::size_t>(i)]->SetDestination(meshPoint(converge));
      }
      state.ResumeTiming();
    }
  }
  dtAllocSetCustom(nullptr, nullptr);
  if (frames >= 60) state.counters["moving"] = static_cast<double>(walkers) / (frames / 60);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["threads"] = threads;
  state.SetLabel(std::string(stock    ? "detour-update"
                             : detour ? "detour-defaults"
                                      : "tuned") +
                 (converge ? "/converging" : "/spread"));
}
void CrowdStepArgs(benchmark::internal::Benchmark* b) {
  for (int agents : {20, 200})
    for (int variant : {0, 1, 2})
      for (int converge : {0, 1})
        for (int threads : {1, 4})
          if (variant != 2 || threads == 1) b->Args({agents, variant, converge, threads});
}
BENCHMARK(BM_CrowdStep)->Apply(CrowdStepArgs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
