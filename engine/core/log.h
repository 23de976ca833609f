#pragma once
// The engine log: one process-wide sink (an explicit engine singleton) that writes to standard
// error, optionally to a file, and keeps the recent lines in memory so the automation driver and
// tests can read what was said.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace lc::log {

enum class Level { Debug, Info, Warn, Error };

struct Line {
  std::uint64_t index = 0;  // 0 for the first line ever written, then one more per line
  Level level = Level::Info;
  std::string text;
};

void Write(Level level, std::string_view message);

// Lines with index >= `since`, oldest first (the buffer keeps the most recent few thousand).
std::vector<Line> Since(std::uint64_t since);
// The index the next line will get.
std::uint64_t NextIndex();

// Also append every line to this file (created with its folder); an empty path stops that.
void SetFile(const std::filesystem::path& file);
// Lines below this level are dropped (default Info; tests and `--verbose` lower it).
void SetMinimumLevel(Level level);
// When false, nothing goes to standard error (the automation driver keeps stdout/stderr clean).
void SetEchoToStderr(bool echo);

const char* LevelName(Level level);
// Whether a line of this level would be kept; the helpers below format nothing otherwise, so a
// debug line on a per-frame path costs no allocation in a normal run.
bool Enabled(Level level);

template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
  if (Enabled(Level::Debug)) Write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
  if (Enabled(Level::Info)) Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
  if (Enabled(Level::Warn)) Write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
  if (Enabled(Level::Error)) Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace lc::log
