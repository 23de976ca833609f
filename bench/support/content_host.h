#pragma once
// An engine host on the real content, as the game starts one, for the benchmarks that run
// "Nightclub 1": a fresh save folder of their own (named after `name` and the process), no sound
// device. On failure the benchmark is skipped with the host's message.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_host.h"

namespace lc::bench {

inline std::filesystem::path BenchDataDir(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("lc-bench-" + name + "-" + std::to_string(::getpid()));
}

inline std::unique_ptr<EngineHost> StartContentHost(benchmark::State& state,
                                                    const std::string& name,
                                                    std::uint32_t seed = 1) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  const auto dir = BenchDataDir(name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  HostOptions options;
  options.contentDir = std::filesystem::path(LC_SOURCE_DIR) / "content";
  options.dataDir = dir;
  options.seed = seed;
  auto host = std::make_unique<EngineHost>();
  std::string error;
  if (!host->Start(options, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return host;
}

}  // namespace lc::bench
