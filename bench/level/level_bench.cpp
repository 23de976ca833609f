// The level "Nightclub 1" run headless as the game runs it (every engine layer, the real
// content): loading it, with the navigation bake of its first frame, and one frame with the
// player standing idle. The frame is measured over the match's first 20 seconds after a two-second
// settle (a fixed count, so every run covers the same stretch: the spawner's first enemies
// arrive in it, and a longer run would measure a growing fight instead). Nobody fires back, so
// the player's health is held up as the autoplay bot's benchmark switch does: without it the
// player dies a few seconds in and most frames would be the results screen's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "bench/support/content_host.h"
#include "bench/support/match_state.h"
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
