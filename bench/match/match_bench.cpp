// A whole survival match on HARD, played headless by the autoplay bot on the real level: the
// field is first filled until the spawner's cap of enemies lives at once (the bot walks but holds
// its fire, so the crowd builds up), then five minutes of game time are measured with the bot
// shooting and the spawner topping the field up again. The player is kept alive by the bot's
// benchmark switch, so the match lasts.
//
// In the measured phase the spawner is asked to top the field up before every frame in which an
// enemy died (its own rhythm waits a second or so after a kill), so every measured frame starts
// with exactly the cap alive. A top-up can fail when every spawn point is in view: such a frame
// is counted and left out of the frame figures, and the run fails if more than one frame in a
// hundred is; the alive count of every frame is reported.
//
// The cap's growth is scaled so that it is reached after five minutes whatever its size: the
// level's own 20 grows by 3 a minute from HARD's 5, which is the level's tuning unchanged.
//
// The second argument is the world's worker thread count (the characters' physics questions and
// the crowd's per-agent stages run on them). The match is the same whatever the count, so each
// run with more than one thread also reports its speed-up over the one-thread run of the same
// cap, and fails if its kills differ from that run's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "app/frame_cost.h"
#include "bench/core/alloc_hook.h"
#include "bench/support/content_host.h"
#include "bench/support/match_state.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/store/save_services.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/core/game_difficulty.h"
#include "game/core/game_mode.h"
#include "game/core/game_modes.h"
#include "game/core/gameplay_stats.h"
#include "game/spawning/enemy_spawn.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMeasuredSeconds = 300;
constexpr double kFillMinutes = 5;

// LC_BENCH_MATCH_SCALE (0..1] shortens both phases, e.g. 0.1 for a run under a profiler.
double Scale() {
  return lc::bench::EnvNumber("LC_BENCH_MATCH_SCALE", 1.0, 1.0);
}
// A field that will not fill (spawn points all in view, a level change) still ends the run.
constexpr double kLongestFillSeconds = 20 * 60;
// The first second builds the pools and bakes the navigation mesh: that is loading, not play.
constexpr long kLoadingFrames = 60;

// Survival on HARD with the cap of enemies at once set to `cap`.
bool LoadMatch(lc::EngineHost& host, int cap, benchmark::State& state) {
  lc::GameplayStats* stats = lc::bench::LoadHardSurvival(host, cap, state);
  if (!stats) return false;
  const float start = lc::GameMode::Instance().startEnemyCount;
  stats->aiIncreasePerMinute =
      (static_cast<float>(cap) - start) / static_cast<float>(kFillMinutes * Scale());
  return true;
}

// What the measured frames had alive at their start.
struct AliveCounts {
  long frames = 0, total = 0, offCap = 0;
  int least = 1 << 30, most = 0;
  void Add(int alive, int cap) {
    ++frames;
    total += alive;
    if (alive != cap) ++offCap;
    least = std::min(least, alive);
    most = std::max(most, alive);
  }
};

// The measured frames, apart so a profiler can collect this function alone. The top-up is the
// spawner's own work, so it is timed with the frame.
[[gnu::noinline]] void PlayMeasured(lc::EngineHost& host, lc::AutoplayBot& bot,
                                    lc::EnemySpawn& spawner, int cap, long frames,
                                    lc::FrameCost& cost, std::vector<lc::GameObject*>& scratch,
                                    AliveCounts& alive) {
  using Clock = std::chrono::steady_clock;
  lc::World& world = host.world();
  for (long i = 0; i < frames; ++i) {
    spawner.generationCooldown = 1e9f;  // the benchmark tops up, not the spawner's clock
    int living = lc::bench::LivingEnemies(world, scratch);
    const Clock::time_point start = Clock::now();
    if (living < cap) {
      spawner.Generate();
      living = lc::bench::LivingEnemies(world, scratch);
    }
    host.Step(kFrame);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (living == cap) cost.Add(micros);
    alive.Add(living, cap);
    bot.Tick();
  }
}

// The 20-enemy run's mean frame, for the 200-enemy run's ratio to it (same thread count).
std::map<int, double> g_mean20;
// Each cap's one-thread run: its mean frame and kills, for the runs with more threads.
struct OneThread {
  double mean = 0;
  double kills = -1;
};
std::map<int, OneThread> g_oneThread;

void BM_SurvivalHardMatch(benchmark::State& state) {
  const int cap = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  auto host = lc::bench::StartContentHost(state, "match");
  if (!host) return;
  host->world().SetWorkerThreads(threads);
  if (!LoadMatch(*host, cap, state)) return;
  lc::World& world = host->world();
  lc::AutoplayOptions options;
  options.seed = 1;
  options.keepPlayerAlive = true;
  options.holdFire = true;
  lc::AutoplayBot bot(options);
  using Clock = std::chrono::steady_clock;
  const auto step = [&] {
    host->Step(kFrame);
    bot.Tick();
  };

  for (long i = 0; i < kLoadingFrames; ++i) step();
  lc::FrameCost cost;  // made before the counts: its own buffer is no allocation of the match
  const std::uint64_t fillAllocations = lc::alloc_hook::Count();
  const std::uint64_t fillCreated = world.objects().AddedCount();
  const std::uint64_t fillDestroyed = world.objects().RemovedCount();
  long fillFrames = 0;
  while (bot.livingEnemies() < cap && world.time().time < kLongestFillSeconds * Scale()) {
    step();
    ++fillFrames;
  }
  const int living = bot.livingEnemies();

  options.holdFire = false;
  bot.SetOptions(options);
  auto* spawner = world.FindObjectOfType<lc::EnemySpawn>();
  if (!spawner) return state.SkipWithError("the level has no EnemySpawn");
  const float killsBefore = spawner->numberOfKills;
  std::vector<lc::GameObject*> scratch;
  scratch.reserve(static_cast<std::size_t>(cap) * 8);
  AliveCounts alive;
  const std::uint64_t allocations = lc::alloc_hook::Count();
  const std::uint64_t gameThreadAllocations = lc::alloc_hook::ThisThreadCount();
  const std::uint64_t created = world.objects().AddedCount();
  const std::uint64_t destroyed = world.objects().RemovedCount();
  const double seconds = kMeasuredSeconds * Scale();
  const long frames = static_cast<long>(seconds / kFrame + 0.5);
  double wall = 0;
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    PlayMeasured(*host, bot, *spawner, cap, frames, cost, scratch, alive);
    wall = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(wall);
  }
  // Taken before the counters below, whose map allocates.
  const std::uint64_t playAllocations = lc::alloc_hook::Count() - allocations;
  const std::uint64_t playGameThreadAllocations =
      lc::alloc_hook::ThisThreadCount() - gameThreadAllocations;
  const std::uint64_t playCreated = world.objects().AddedCount() - created;
  const std::uint64_t playDestroyed = world.objects().RemovedCount() - destroyed;

  auto& c = state.counters;
  c["fill_frames"] = static_cast<double>(fillFrames);
  c["fill_allocs"] = static_cast<double>(allocations - fillAllocations);
  c["fill_created"] = static_cast<double>(created - fillCreated);
  c["fill_destroyed"] = static_cast<double>(destroyed - fillDestroyed);
  c["living_at_start"] = living;
  c["mean_us"] = cost.meanMicros();
  c["p99_us"] = cost.PercentileMicros(0.99);
  c["max_us"] = cost.maxMicros();
  // The frame's own thread, and everything else: the save database's checkpoint thread.
  c["allocs_per_frame"] =
      static_cast<double>(playGameThreadAllocations) / static_cast<double>(frames);
  c["other_thread_allocs"] = static_cast<double>(playAllocations - playGameThreadAllocations);
  c["created"] = static_cast<double>(playCreated);
  c["destroyed"] = static_cast<double>(playDestroyed);
  c["kills"] = spawner->numberOfKills - killsBefore;
  c["alive_mean"] = static_cast<double>(alive.total) / static_cast<double>(alive.frames);
  c["alive_min"] = alive.least;
  c["alive_max"] = alive.most;
  c["frames_off_cap"] = static_cast<double>(alive.offCap);
  c["frames_at_cap"] = static_cast<double>(cost.frames());
  c["threads"] = world.workers().threads();
  if (cap == 20) g_mean20[threads] = cost.meanMicros();
  if (cap == 200 && g_mean20[threads] > 0) c["vs_20"] = cost.meanMicros() / g_mean20[threads];
  const double kills = spawner->numberOfKills - killsBefore;
  bool sameMatch = true;
  if (threads == 1) {
    g_oneThread[cap] = {cost.meanMicros(), kills};
  } else if (const OneThread& one = g_oneThread[cap]; one.mean > 0) {
    c["speedup_vs_1"] = one.mean / cost.meanMicros();
    sameMatch = one.kills == kills;
  }
  c["peak_living"] = bot.peakLivingEnemies();
  c["sim_per_wall"] = wall > 0 ? seconds / wall : 0;
  if (!lc::alloc_hook::Active()) state.SetLabel("allocation hook off (sanitizer build)");
  host.reset();
  std::filesystem::remove_all(lc::bench::BenchDataDir("match"));
  if (living < cap) return state.SkipWithError("the field did not fill to the cap");
  if (!sameMatch)
    return state.SkipWithError("the kills differ from the one-thread run's: the match changed");
  if (alive.offCap * 100 > alive.frames)
    state.SkipWithError((std::to_string(alive.offCap) + " of " + std::to_string(alive.frames) +
                         " frames started with another number of enemies alive than the cap")
                            .c_str());
}
BENCHMARK(BM_SurvivalHardMatch)
    ->ArgNames({"cap", "threads"})
    ->Args({20, 1})
    ->Args({200, 1})
    ->Args({200, 2})
    ->Args({20, 4})
    ->Args({200, 4})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
