/*
 * Every function here works on one shared sink and holds its mutex throughout. A line that passes
 * the level test goes to standard error, the file and a bounded memory buffer in a single locked
 * step, so all three see the same order. The mutex isn't recursive, so code holding it must not
 * log.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace lc::log {
namespace {

constexpr std::size_t kKeptLines = 4096;

struct Sink {
  std::mutex mutex;  // the log may be written from a loader thread
  std::deque<Line> recent;
  std::uint64_t next = 0;
  Level minimum = Level::Info;
  bool echo = true;
  std::ofstream file;
};

Sink& TheSink() {
  // Built on first use, so static initializers in other sources can log already.
  static Sink sink;
  return sink;
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warn:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "?";
}

void Write(Level level, std::string_view message) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  // Tested again under this lock, because the level may have changed since Enabled released it. A
  // dropped line uses up no index.
  if (level < s.minimum) return;
  if (s.echo)
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
  if (s.file.is_open()) {
    s.file << '[' << LevelName(level) << "] " << message << '\n';
    // Flushed per line so that a crash loses none already written.
    s.file.flush();
  }
  s.recent.push_back(Line{s.next++, level, std::string(message)});
  // The 4097th line pushes out index 0; indices keep counting and are not reused.
  if (s.recent.size() > kKeptLines) s.recent.pop_front();
}

std::vector<Line> Since(std::uint64_t since) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  std::vector<Line> out;
  for (const Line& l : s.recent)
    if (l.index >= since) out.push_back(l);
  return out;
}

std::uint64_t NextIndex() {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  return s.next;
}

void SetFile(const std::filesystem::path& file) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  s.file.close();
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Appends to existing contents. If opening fails, is_open stays false and Write skips the file.
  s.file.open(file, std::ios::app);
}

bool Enabled(Level level) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  return level >= s.minimum;
}

void SetMinimumLevel(Level level) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  s.minimum = level;
}

void SetEchoToStderr(bool echo) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace lc::log
