// The level "Nightclub 1" run headless as the game runs it (every engine layer, the real
// content): loading it, with the navigation bake of its first frame, and one frame with the
// player standing idle. The frame is measured over the match's first 20 seconds after a two-second
// settle (a fixed count, so every run covers the same stretch: the spawner's first enemies
// arrive in it, and a longer run would measure a growing fight instead).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_host.h"
#include "bench/support/content_host.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"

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

void BM_NightclubIdleFrame(benchmark::State& state) {
  auto host = lc::bench::StartContentHost(state, "level");
  if (!host || !Load(*host, state)) return;
  for (int i = 0; i < 120; ++i) host->Step(kFrame);  // settled: grounded, camera in place
  for (auto _ : state) host->Step(kFrame);
}
BENCHMARK(BM_NightclubIdleFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
