#pragma once
// What the fuzz targets share: a quiet log (a refused input is the expected outcome, and a line
// per input would be most of the run), and a scratch file for loaders that read from a path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace lc::fuzz {

inline void QuietLog() {
  log::SetEchoToStderr(false);
  log::SetMinimumLevel(log::Level::Error);
}

// The input as a file of its own, rewritten for every input; in memory where the system offers a
// folder there, a disk write per input being most of the target's time.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& name)
      : path_(Folder() / (name + "-" + std::to_string(::getpid()))) {}
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  const std::filesystem::path& Write(const std::uint8_t* data, std::size_t size) {
    if (FILE* f = std::fopen(path_.c_str(), "wb")) {
      std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
    return path_;
  }

 private:
  static std::filesystem::path Folder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
      return "/dev/shm";
    return std::filesystem::temp_directory_path();
  }
  std::filesystem::path path_;
};

}  // namespace lc::fuzz

#include <memory>

#include "app/engine_host.h"

namespace lc::fuzz {

// A headless game over `content`, with a save folder of its own that goes with it.
class Game {
 public:
  explicit Game(const std::filesystem::path& content)
      : data_(std::filesystem::temp_directory_path() /
              ("lc-fuzz-data-" + std::to_string(::getpid()))) {
    QuietLog();
    HostOptions options;
    options.contentDir = content;
    options.dataDir = data_;
    std::string error;
    if (!engine_.Start(options, error)) {
      std::fprintf(stderr, "fuzz: the game does not start: %s\n", error.c_str());
      std::abort();
    }
    QuietLog();
  }
  ~Game() {
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  EngineHost& engine() { return engine_; }

 private:
  std::filesystem::path data_;
  EngineHost engine_;
};

}  // namespace lc::fuzz
