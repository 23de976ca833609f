// The window's frame in the real match: "Nightclub 1" in survival on HARD with 20 enemies alive,
// drawn by the window runner with the HUD over it, as the game shows it. Each measured frame is
// timed from its first stage to the end of its buffer swap, and the swap waits for the drawing
// to finish, so the figure holds all of the rasteriser's work (a software one shades in the
// swap).
//
// The field is filled headless first (the autoplay bot walks and holds its fire, its benchmark
// switch keeps the player alive), then the window opens and the bot shoots; the spawner is asked
// to top the field up before every frame, so each measured frame starts with 20 alive. The run
// fails when the match ends, or when more than one frame in a hundred starts with another count.
//
// Arguments: the window's portrait width and height, and whether the dodge's focus blur (the one
// full-screen effect, otherwise only on while dodging) is held on for every frame.
//
// A software renderer's share: run it pinned (taskset -c 0,1) under Xvfb,
//   xvfb-run -s "-screen 0 1200x2000x24" taskset -c 0,1 build/bench/window/bench_window
// or with SDL_VIDEODRIVER=offscreen, as it picks by itself without a display.
// LC_BENCH_WINDOW_SECONDS sets the game seconds measured (10 by default); LC_BENCH_WINDOW_SHOT=P
// writes a frame after the measured ones to P-WxH[-blur].png; LC_BENCH_WINDOW_SCALE sets the render
// scale (the machine's default otherwise).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "app/frame_cost.h"
#include "bench/support/content_host.h"
#include "bench/support/match_state.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/render/post_effects.h"
#include "engine/render/render_system.h"
#include "engine/render/window_runner.h"
#include "engine/store/save_services.h"
#include "engine/ui/canvas_render_system.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/core/game_difficulty.h"
#include "game/core/game_mode.h"
#include "game/core/game_modes.h"
#include "game/core/gameplay_stats.h"
#include "game/spawning/enemy_spawn.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAlive = 20;
// The cap grows from HARD's start to 20 within this much game time, played headless.
constexpr double kFillSeconds = 40;
constexpr double kLongestFillSeconds = 600;
// Drawn but not measured: the first frames fill the GPU buffers and the image cache.
constexpr int kWarmFrames = 30;

double MeasuredSeconds() {
  return lc::bench::EnvNumber("LC_BENCH_WINDOW_SECONDS", 10.0, 600);
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void UseSomeDisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

bool LoadMatch(lc::EngineHost& host, benchmark::State& state) {
  lc::GameplayStats* stats = lc::bench::LoadHardSurvival(host, kAlive, state);
  if (!stats) return false;
  const float start = lc::GameMode::Instance().startEnemyCount;
  stats->aiIncreasePerMinute = (static_cast<float>(kAlive) - start) * 60.0f / kFillSeconds;
  return true;
}

void BM_NightclubWindowFrame(benchmark::State& state) {
  UseSomeDisplay();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool blur = state.range(2) != 0;
  auto host = lc::bench::StartContentHost(state, "window");
  if (!host || !LoadMatch(*host, state)) return;
  lc::World& world = host->world();
  lc::AutoplayOptions options;
  options.seed = 1;
  options.keepPlayerAlive = true;
  options.holdFire = true;
  lc::AutoplayBot bot(options);
  while (bot.livingEnemies() < kAlive && world.time().time < kLongestFillSeconds) {
    host->Step(kFrame);
    bot.Tick();
  }
  if (bot.livingEnemies() < kAlive) return state.SkipWithError("the field did not fill to 20");

  auto windowOwner = std::make_unique<lc::WindowRunner>(world, host->render());
  lc::WindowRunner& window = *windowOwner;
  lc::WindowOptions o;
  o.portraitWidth = width;
  o.portraitHeight = height;
  o.fitToDisplay = false;
  o.vsync = false;
  o.finishBeforeSwap = true;  // the swap holds all of the frame's drawing
  o.fixedDeltaTime = kFrame;
  o.maxFramesPerSecond = 0;
  o.renderScale = 0;  // the machine's default, as the game starts
  std::string error;
  if (!window.Open(o, error)) return state.SkipWithError(error.c_str());
  // The HUD draws with the window's context: it goes before the window does.
  auto canvasOwner = std::make_unique<lc::CanvasRenderSystem>(host->ui());
  lc::CanvasRenderSystem& canvases = *canvasOwner;
  if (!canvases.ok()) return state.SkipWithError(canvases.error().c_str());
  world.AddSystem(canvases);
  if (const char* scale = std::getenv("LC_BENCH_WINDOW_SCALE"))
    host->render().SetRenderScale(static_cast<float>(std::atof(scale)));
  window.SetAfterFrame([&] {
    host->FlushEvents();
    bot.Tick();
  });

  options.holdFire = false;
  bot.SetOptions(options);
  auto* spawner = world.FindObjectOfType<lc::EnemySpawn>();
  const lc::bench::MatchState match(world);
  if (!spawner || !match.found()) {
    world.RemoveSystem(canvases);
    canvasOwner.reset();
    return state.SkipWithError("the level has no EnemySpawn, GameManager or player");
  }
  std::vector<lc::GameObject*> scratch;
  scratch.reserve(kAlive * 8);
  lc::FrameCost cost;
  long frames = 0, offCap = 0, notPlaying = 0;
  const float killsBefore = spawner->numberOfKills;
  const long measured = static_cast<long>(MeasuredSeconds() / kFrame + 0.5);
  using Clock = std::chrono::steady_clock;
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    for (long i = 0; i < kWarmFrames + measured; ++i) {
      if (blur) lc::PostEffects::Current().focusBlur = 0.6f;
      spawner->generationCooldown = 1e9f;  // the benchmark tops up, not the spawner's clock
      const Clock::time_point start = Clock::now();
      const double cpuStart = ProcessCpuSeconds();
      int living = lc::bench::LivingEnemies(world, scratch);
      if (living < kAlive) {
        spawner->Generate();
        living = lc::bench::LivingEnemies(world, scratch);
      }
      const bool playing = match.playing();
      window.StepFrame();
      const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      if (i < kWarmFrames) continue;
      cpu += ProcessCpuSeconds() - cpuStart;
      ++frames;
      wall += micros * 1e-6;
      if (!playing) ++notPlaying;
      if (living != kAlive) ++offCap;
      if (living == kAlive && playing) cost.Add(micros);
    }
    state.SetIterationTime(wall);
  }
  const double lastSwap = window.lastSwapMicros();
  // A look at what was measured: the last frame, through the runner's own screenshot.
  if (const char* shot = std::getenv("LC_BENCH_WINDOW_SHOT")) {
    window.RequestScreenshot(std::string(shot) + "-" + std::to_string(width) + "x" +
                             std::to_string(height) + (blur ? "-blur" : "") + ".png");
    window.StepFrame();
  }
  world.RemoveSystem(canvases);
  lc::PostEffects::Current().focusBlur = 0;

  auto& c = state.counters;
  c["mean_ms"] = cost.meanMicros() / 1000;
  c["p99_ms"] = cost.PercentileMicros(0.99) / 1000;
  c["max_ms"] = cost.maxMicros() / 1000;
  c["fps"] = cost.meanMicros() > 0 ? 1e6 / cost.meanMicros() : 0;
  // Every thread's time (the rasteriser's too): steadier than the wall clock on a shared machine.
  c["cpu_ms"] = frames > 0 ? 1000 * cpu / static_cast<double>(frames) : 0;
  c["last_swap_ms"] = lastSwap / 1000;
  c["frames_at_20"] = static_cast<double>(cost.frames());
  c["frames_off_20"] = static_cast<double>(offCap);
  c["kills"] = spawner->numberOfKills - killsBefore;
  c["render_scale"] = host->render().renderScale();
  c["threads"] = world.workers().threads();
  const lc::Screen& screen = lc::Screen::Current();
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " " + std::to_string(screen.width) +
                 "x" + std::to_string(screen.height));
  const bool sized = screen.width == width && screen.height == height;
  canvasOwner.reset();
  windowOwner.reset();
  host.reset();
  std::filesystem::remove_all(lc::bench::BenchDataDir("window"));
  if (!sized) return state.SkipWithError("the window did not take the asked size");
  if (notPlaying > 0)
    return state.SkipWithError(
        (std::to_string(notPlaying) + " measured frames were not of a match in play").c_str());
  if (offCap * 100 > frames)
    state.SkipWithError((std::to_string(offCap) + " of " + std::to_string(frames) +
                         " frames started with another number of enemies alive than 20")
                            .c_str());
}
BENCHMARK(BM_NightclubWindowFrame)
    ->ArgNames({"w", "h", "blur"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
