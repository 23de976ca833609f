#pragma once
// Why a write to the save database did not happen, in words a player can act on ("the disk is
// full", "the data folder ... is read-only") rather than only SQLite's code. Internal to
// engine/store.
#include <filesystem>
#include <string>

namespace lc::store::detail {

struct WriteFailure {
  int sqliteCode = 0;   // extended result code of the failed call
  int systemError = 0;  // errno behind it (sqlite3_system_errno), 0 when none
  std::string sqliteMessage;
};

struct WriteProblemText {
  std::string headline;  // short, without paths: for a toast
  std::string full;      // with the file and SQLite's own words: for the log and scripts
};

// `file` is the save file, whose folder is the data folder.
WriteProblemText DescribeWriteFailure(const std::filesystem::path& file,
                                      const WriteFailure& failure);

}  // namespace lc::store::detail
