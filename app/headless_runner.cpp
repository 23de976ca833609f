#include "app/headless_runner.h"

#include <chrono>
#include <cstdio>
#include <istream>
#include <ostream>

#include "app/autoplay_report.h"
#include "app/driver_commands.h"
#include "app/engine_host.h"
#include "app/frame_cost.h"
#include "app/match_outcome.h"
#include "app/replay_header.h"
#include "engine/automation/driver.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/store/save_services.h"
#include "game/autoplay/autoplay_bot.h"

namespace lc {
namespace {

// In frames: 10 seconds at the default step of 1/60. Hashes logged by two runs with the same seed
// and input can be compared to find the stretch in which they first differ.
constexpr long kStateHashInterval = 600;

bool LoadFirstScene(EngineHost& engine, const RunOptions& options) {
  const std::string scene = FirstScene(options);
  std::string error;
  if (!engine.scenes().LoadSceneNow(scene, error)) {
    std::fprintf(stderr, "lastcall: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Starts recording or replaying input as asked; false (with the message printed) on failure.
bool StartInputFiles(EngineHost& engine, const RunOptions& options) {
  std::string error;
  if (StartInputFiles(engine, options.recordFile, options.replayFile, error)) return true;
  std::fprintf(stderr, "lastcall: %s\n", error.c_str());
  return false;
}

// The bot plays until the match ends or the run's length is used up.
int PlayHeadless(EngineHost& engine, const RunOptions& options, const bool& failed) {
  const float dt = static_cast<float>(options.fixedDt);
  const double seconds = options.seconds > 0 ? options.seconds : kAutoplayLongestSeconds;
  const long frames =
      options.frames > 0 ? options.frames : static_cast<long>(seconds / options.fixedDt + 0.5);
  AutoplayOptions bot;
  bot.seed = Random::Seed();
  AutoplayBot player(bot);
  FrameCost cost;
  World& world = engine.world();
  using Clock = std::chrono::steady_clock;
  for (long i = 0; i < frames && !failed && !player.matchOver(); ++i) {
    const Clock::time_point start = Clock::now();
    engine.Step(dt);
    cost.Add(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    LogStateHashAtInterval(world);
    player.Tick();
  }
  if (world.time().frameCount % kStateHashInterval != 0) LogStateHash(world);
  std::printf("%s\n", AutoplayReport(player, cost).c_str());
  std::fflush(stdout);
  return failed ? 2 : 0;
}

}  // namespace

void LogStateHashAtInterval(const World& world) {
  if (world.time().frameCount % kStateHashInterval == 0) LogStateHash(world);
}

void LogStateHash(const World& world) {
  log::Info("state hash at frame {}: {:016x}", world.time().frameCount, StateHash(world));
}

std::string FirstScene(const RunOptions& options) {
  if (!options.scene.empty()) return options.scene;
  if (options.autoplay) return kAutoplayScene;
  const auto& scenes = ProjectSettings::Current().scenes;
  return scenes.empty() ? std::string(kAutoplayScene) : scenes.front();
}

int RunHeadless(EngineHost& engine, const RunOptions& options) {
  if (!LoadFirstScene(engine, options) || !StartInputFiles(engine, options)) return 2;
  bool failed = false;
  engine.scenes().SetLoadFailedHandler([&](const std::string&) { failed = true; });
  if (options.autoplay) return PlayHeadless(engine, options, failed);
  const float dt = static_cast<float>(options.fixedDt);
  long frames = options.frames;
  if (frames == 0)
    frames =
        static_cast<long>((options.seconds > 0 ? options.seconds : 3.0) / options.fixedDt + 0.5);
  World& world = engine.world();
  const bool replaying = !options.replayFile.empty();
  for (long i = 0; (replaying || i < frames) && !failed && !world.quitRequested(); ++i) {
    float step = dt;
    if (replaying) {
      const auto recorded = engine.inputSystem().NextReplayDelta();
      if (!recorded) break;  // the recording is over
      step = *recorded;
    }
    engine.Step(step);
    LogStateHashAtInterval(world);
  }
  if (world.time().frameCount % kStateHashInterval != 0) LogStateHash(world);
  std::size_t objects = 0;
  world.ForEachObject(true, [&](GameObject&) { ++objects; });
  std::printf(
      "ran scene \"%s\" headless: %lld frames, %.3f s of game time, %zu objects, state %016llx\n",
      engine.scenes().activeSceneName().c_str(), static_cast<long long>(world.time().frameCount),
      world.time().time, objects, static_cast<unsigned long long>(StateHash(world)));
  if (const std::string outcome = MatchOutcome(world); !outcome.empty())
    std::printf("%s\n", outcome.c_str());
  return failed ? 2 : 0;
}

int RunAutomation(EngineHost& engine, const RunOptions& options, std::istream& in,
                  std::ostream& out) {
  // Answers own standard output; the log goes to standard error and the log file.
  if (!options.scene.empty() && !LoadFirstScene(engine, options)) return 2;
  const float dt = static_cast<float>(options.fixedDt);
  // The driver advances the game through this callback, so automated steps also flush events as
  // Step does.
  automation::Driver driver(engine.world(), [&engine, dt] { engine.Step(dt); });
  AddAppCommands(driver);
  return driver.Run(in, out);
}

}  // namespace lc
