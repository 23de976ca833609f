#pragma once
// Copies the save database's write-ahead log back into the file on a thread of its own. SQLite
// would otherwise do it inside whichever commit first finds the log long enough, which is the
// event log's commit at the end of a frame: tens of milliseconds of copying and syncing in the
// middle of a fire fight, twice in five minutes of a busy match.
//
// Installed on the game's connection, it takes the place of SQLite's automatic checkpoint: after
// each commit that leaves the log at kPages pages or more it wakes its thread, which checkpoints
// through a second connection without holding up the game's writes. If the second connection
// cannot be opened, SQLite's own automatic checkpoint stays in charge.
#include <filesystem>
#include <memory>

struct sqlite3;

namespace lc::store {

class WalCheckpointer {
 public:
  // SQLite's own threshold for its automatic checkpoint.
  static constexpr int kPages = 1000;

  // `db` is the connection the game writes through, open on `file`; it must outlive this.
  WalCheckpointer(sqlite3* db, const std::filesystem::path& file);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Whether checkpoints run on the thread (false: SQLite's automatic checkpoint does them).
  bool running() const;
  // Checkpoints on the thread so far that copied pages into the file.
  int completed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lc::store
