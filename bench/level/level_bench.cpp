// The level "Nightclub 1" run headless as the game runs it (every engine layer, the real
// content): loading it, with the navigation bake of its first frame, the bake alone, a crowd
// step of 20 and 200 agents on the level's own mesh, and one frame with the player standing idle.
// The frame is measured over the match's first 20 seconds after a two-second settle (a fixed count,
// so every run covers the same stretch: the spawner's first enemies arrive in it, and a longer run
// would measure a growing fight instead). Nobody fires back, so the player's health is held up as
// the autoplay bot's benchmark switch does: without it the player dies a few seconds in and most
// frames would be the results screen's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "bench/support/content_host.h"
#include "bench/support/match_state.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_mesh_world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Load(lc::EngineHost& host, benchmark::State& state) {
  std::string error;
  if (host.scenes().LoadSceneNow("Nightclub 1", error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

// Parse, build and wake the scene, then its first frame: every Start, the navigation bake.
void BM_LoadNightclub(benchmark::State& state) {
  auto host = lc::bench::StartContentHost(state, "level");
  if (!host) return;
  for (auto _ : state) {
    if (!Load(*host, state)) return;
    host->Step(kFrame);
  }
}
BENCHMARK(BM_LoadNightclub)->Unit(benchmark::kMillisecond);

// The level's own bake, as its NavMeshSurface makes it on the first frame: the level's walkable
// layers, its agent size and cell size.
void BM_NightclubBake(benchmark::State& state) {
  auto host = lc::bench::StartContentHost(state, "level");
  if (!host || !Load(*host, state)) return;
  host->Step(kFrame);
  auto* surface = host->world().FindObjectOfType<lc::NavMeshSurface>();
  if (!surface || !surface->baked()) return state.SkipWithError("the level baked no mesh");
  lc::log::SetMinimumLevel(lc::log::Level::Warn);  // each bake says so
  for (auto _ : state) surface->Start();
  lc::log::SetMinimumLevel(lc::log::Level::Info);
  if (!surface->baked() || !lc::NavMeshWorld::Current().hasNavMesh())
    state.SkipWithError("a bake failed");
}
BENCHMARK(BM_NightclubBake)->Unit(benchmark::kMillisecond);

// One crowd step (`NavMeshWorld::Step`, transforms written) with `range(0)` agents of the
// enemies' radius walking between seeded points of the level's own mesh, on `range(1)` worker
// threads; those near their goal or stopped short of it get a new one every second. Fails unless
// every agent joined the crowd and most are moving.
void BM_NightclubCrowdStep(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  auto host = lc::bench::StartContentHost(state, "level");
  if (!host || !Load(*host, state)) return;
  host->world().SetWorkerThreads(threads);
  host->Step(kFrame);  // the bake
  lc::NavMeshWorld& nav = lc::NavMeshWorld::Current();
  std::vector<lc::Vec3> triangles;
  nav.DebugTriangles(triangles);
  if (triangles.empty()) return state.SkipWithError("the level baked no mesh");
  std::mt19937 rng(3);
  const auto meshPoint = [&] {
    std::uniform_int_distribution<std::size_t> pick(0, triangles.size() / 3 - 1);
    std::uniform_real_distribution<float> u(0, 1);
    const std::size_t t = pick(rng) * 3;
    float a = u(rng), b = u(rng);
    if (a + b > 1) a = 1 - a, b = 1 - b;
    return triangles[t] + a * (triangles[t + 1] - triangles[t]) +
           b * (triangles[t + 2] - triangles[t]);
  };
  lc::World& world = host->world();
  std::vector<lc::NavMeshAgent*> crowd;
  for (int i = 0; i < agents; ++i) {
    lc::GameObject& go = world.CreateObject("BenchAgent");
    go.transform().SetPosition(meshPoint());
    auto& a = go.AddComponent<lc::NavMeshAgent>();
    a.SetRadius(0.4f);
    a.SetAvoidancePriority(i % 100);
    crowd.push_back(&a);
  }
  host->Step(kFrame);  // the agents wake and join
  for (lc::NavMeshAgent* a : crowd) a->SetDestination(meshPoint());
  for (int i = 0; i < 30; ++i) nav.Step(kFrame);  // paths planned, everyone walking
  const auto moving = [&] {
    int n = 0;
    for (const lc::NavMeshAgent* a : crowd) n += glm::length(a->velocity()) > 0.1f;
    return n;
  };
  for (const lc::NavMeshAgent* a : crowd)
    if (!a->isOnNavMesh()) return state.SkipWithError("an agent did not join the crowd");
  if (moving() < agents * 3 / 4) return state.SkipWithError("most agents stand still");
  long frames = 0, movers = 0, samples = 0;
  for (auto _ : state) {
    nav.Step(kFrame);
    if (++frames % 60 == 0) {
      state.PauseTiming();
      movers += moving();
      ++samples;
      for (lc::NavMeshAgent* a : crowd)
        if (a->remainingDistance() <= 1.0f || glm::length(a->velocity()) <= 0.1f)
          a->SetDestination(meshPoint());
      state.ResumeTiming();
    }
  }
  if (samples > 0) state.counters["moving"] = static_cast<double>(movers) / samples;
  state.counters["mesh_triangles"] = static_cast<double>(triangles.size() / 3);
  state.counters["threads"] = host->world().workers().threads();
}
BENCHMARK(BM_NightclubCrowdStep)->ArgsProduct({{20, 200}, {1, 4}})->Unit(benchmark::kMicrosecond);

void BM_NightclubIdleFrame(benchmark::State& state) {
  auto host = lc::bench::StartContentHost(state, "level");
  if (!host || !Load(*host, state)) return;
  lc::World& world = host->world();
  const lc::bench::MatchState match(world);
  if (!match.found()) return state.SkipWithError("the level has no match manager or player");
  for (int i = 0; i < 120; ++i) {  // settled: grounded, camera in place
    match.KeepPlayerAlive();
    host->Step(kFrame);
  }
  std::vector<lc::GameObject*> scratch;
  scratch.reserve(1024);
  long frames = 0, notPlaying = 0, alive = 0;
  int peak = 0;
  for (auto _ : state) {
    match.KeepPlayerAlive();
    host->Step(kFrame);
    state.PauseTiming();
    ++frames;
    if (!match.playing()) ++notPlaying;
    const int living = lc::bench::LivingEnemies(world, scratch);
    alive += living;
    peak = std::max(peak, living);
    state.ResumeTiming();
  }
  state.counters["enemies_alive_mean"] = static_cast<double>(alive) / static_cast<double>(frames);
  state.counters["enemies_alive_peak"] = peak;
  if (notPlaying > 0)
    state.SkipWithError((std::to_string(notPlaying) +
                         " measured frames had the match over, paused or the player dead")
                            .c_str());
}
BENCHMARK(BM_NightclubIdleFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
