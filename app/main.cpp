// lastcall: the game. Opens the window, or runs headless for tests, benchmarks and QA scripts.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/build_id.h"
#include "app/engine_host.h"
#include "app/headless_runner.h"
#include "app/replay_header.h"
#include "app/validate_data.h"
#include "app/window_main.h"
#include "app/window_size.h"
#include "engine/automation/driver.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "engine/data/content.h"
#include "engine/render/window_runner.h"

int main(int argc, char** argv) {
  CLI::App cli{"Last Call: a third-person cover shooter for touch screens."};
  lc::RunOptions run;
  lc::HostOptions host;
  std::string contentDir, dataDir;
  bool automation = false, verbose = false;
  lc::WindowRunOptions window;
  bool automationWindow = false;
  cli.set_version_flag("--version", std::string(lc::BuildId()));
  cli.add_flag("--headless", run.headless, "Run without window or sound");
  cli.add_option("--scene", run.scene, "Scene to start in (default: the first scene of the game)");
  auto* frames =
      cli.add_option("--frames", run.frames, "Headless: frames to run")->check(CLI::PositiveNumber);
  cli.add_option("--seconds", run.seconds, "Headless or --autoplay: game seconds to run")
      ->excludes(frames)
      ->check(CLI::PositiveNumber);
  auto* seed = cli.add_option(
      "--seed", host.seed, "Seed of the game's random generator (a replay takes the recorded one)");
  cli.add_option("--threads", host.threads,
                 "Threads for the frame's parallel work (default: the cores this process may run "
                 "on, at most 8)")
      ->check(CLI::Range(1, lc::WorkerPool::kMaxThreads));
  cli.add_option("--fixed-dt", run.fixedDt, "Headless: frame delta in seconds")
      ->check(CLI::Range(0.0001, 1.0));
  cli.add_option("--data-dir", dataDir,
                 "Folder of the save database (default $XDG_DATA_HOME/lastcall)");
  cli.add_option("--content", contentDir, "Content folder (default: found beside the program)");
  auto* automationFlag = cli.add_flag(
      "--automation", automation,
      "Read JSON commands on standard input and answer on standard output (see README)");
  cli.add_option("--screenshot", window.screenshotFile,
                 "Window: write a PNG of one frame to FILE and exit");
  cli.add_option("--screenshot-frame", window.screenshotFrame,
                 "Window: the frame --screenshot writes (1 is the first)")
      ->check(CLI::PositiveNumber);
  auto* windowSize =
      cli.add_option_function<std::string>(
             "--window-size",
             [&window](const std::string& text) {
               std::string problem;
               if (!lc::ParseWindowSize(text, window.size, problem))
                 throw CLI::ValidationError("--window-size", problem);
             },
             "Window: its portrait size in pixels, WIDTHxHEIGHT (e.g. 1080x1920), not fitted to "
             "the display")
          ->type_name("WxH");
  auto* record = cli.add_option("--record", run.recordFile, "Store this run's input in FILE");
  auto* replay = cli.add_option("--replay", run.replayFile, "Replay the input stored in FILE")
                     ->excludes(record)
                     ->excludes(windowSize)
                     ->check(CLI::ExistingFile);
  cli.add_flag("--autoplay", run.autoplay,
               "A bot plays the match through touches until it ends (or --seconds/--frames run "
               "out), then prints one JSON line of the outcome and the frame cost")
      ->excludes(replay)
      ->excludes(automationFlag);
  cli.add_flag("--window", automationWindow,
               "With --automation: drive the window (screenshots) instead of running headless");
  cli.add_flag("--verbose", verbose, "Log debug lines too");
  bool validate = false;
  cli.add_flag("--validate-data", validate,
               "Check every content file and print \"file:line:column: path: message\" for each "
               "problem; exit 1 when there is any");
  CLI11_PARSE(cli, argc, argv);

  if (verbose) lc::log::SetMinimumLevel(lc::log::Level::Debug);
  // The automation driver runs headless unless asked to drive the window.
  if (automation && !automationWindow) run.headless = true;
  host.headless = run.headless;
  // The program's own folder, however it was started (through PATH, as a desktop entry does,
  // argv[0] has none): the content is found beside it.
  std::error_code ec;
  host.executableDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec || host.executableDir.empty())
    host.executableDir = std::filesystem::path(argv[0]).parent_path();
  if (host.executableDir.empty()) host.executableDir = ".";
  if (!contentDir.empty()) host.contentDir = contentDir;
  if (!dataDir.empty()) host.dataDir = dataDir;

  if (validate) {
    const std::filesystem::path content = contentDir.empty()
                                              ? lc::data::Content::Locate(host.executableDir)
                                              : std::filesystem::path(contentDir);
    if (content.empty()) {
      std::fprintf(stderr,
                   "lastcall: the content folder (with project.json) was not found; pass "
                   "--content DIR\n");
      return 2;
    }
    return lc::ValidateData(content, std::cout);
  }

  std::string error;
  if (!run.headless && !lc::WindowRunner::ProbeDisplay(error)) {
    std::fprintf(stderr, "lastcall: %s\n", error.c_str());
    return 1;
  }
  lc::RecordingInfo replayInfo;
  if (!run.replayFile.empty() &&
      !lc::TakeUpReplay(run.replayFile, seed->count() ? std::optional(host.seed) : std::nullopt,
                        host, replayInfo, error)) {
    std::fprintf(stderr, "lastcall: %s\n", error.c_str());
    return 2;
  }
  lc::EngineHost engine;
  if (!engine.Start(host, error)) {
    std::fprintf(stderr, "lastcall: %s\n", error.c_str());
    return 2;
  }
  if (!run.replayFile.empty()) {
    lc::SayHowReplayDiffers(run.replayFile, replayInfo, engine);
    if (run.scene.empty()) run.scene = replayInfo.scene;  // where the recorded run started
  }
  if (!run.headless) {
    window.automation = automation;
    return lc::RunWindow(engine, run, window, std::cin, std::cout);
  }
  if (automation) return lc::RunAutomation(engine, run, std::cin, std::cout);
  return lc::RunHeadless(engine, run);
}
