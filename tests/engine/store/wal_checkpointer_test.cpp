// The log is copied back into the file by the checkpoint thread, not inside the writer's
// commits.
#include "engine/store/wal_checkpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/store/event_log.h"
#include "store_test_support.h"

namespace lc::store {
namespace {

using testing::OpenDatabase;
using testing::TempDir;

// Lets unique_ptr close the connection on each way out of the test, including a failed ASSERT.
struct Close {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};

bool Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

TEST(WalCheckpointerTest, ALongLogIsCopiedIntoTheFileByTheThreadAndNotByTheWritersCommits) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "log.db";
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  std::unique_ptr<sqlite3, Close> db(raw);
  ASSERT_TRUE(Exec(db.get(), "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"));
  ASSERT_TRUE(Exec(db.get(), "CREATE TABLE t(x TEXT)"));
  WalCheckpointer checkpointer(db.get(), file);
  ASSERT_TRUE(checkpointer.running());
  const auto fileSize = [&] { return std::filesystem::file_size(file); };
  const std::uintmax_t before = fileSize();
  // About 6 MB of rows in small transactions: far past the log's 1000 pages.
  const std::string row = "INSERT INTO t VALUES('" + std::string(1000, 'x') + "');";
  for (int i = 0; i < 300; ++i) {
    std::string batch = "BEGIN;";
    for (int j = 0; j < 20; ++j) batch += row;
    ASSERT_TRUE(Exec(db.get(), batch + "COMMIT;"));
  }
  // The thread runs on its own clock: on a loaded machine its first checkpoint may have copied
  // only part of the log by the time the writes end, and the rest follows.
  const auto copiedBack = [&] {
    return checkpointer.completed() > 0 && fileSize() >= before + 1'000'000;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!copiedBack() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(checkpointer.completed(), 1);
  EXPECT_GE(fileSize(), before + 1'000'000) << "pages were copied into the file";
}

TEST(WalCheckpointerTest, EventsWrittenWhileTheThreadCheckpointsAreAllThereAfterReopening) {
  TempDir dir;
  constexpr int kEvents = 6000;
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    EventLog events(*db);
    const std::string data = "{\"pad\":\"" + std::string(1000, 'x') + "\"}";
    for (int i = 0; i < kEvents; ++i) {
      events.AppendAnalytics("e", data, i);
      // Flushes after events 19, 39 and so on. As 6000 is a multiple of 20, the last flush follows
      // event 5999 and nothing is left queued at the close.
      if (i % 20 == 19) {
        ASSERT_TRUE(events.Flush());
      }
    }
  }
  auto reopened = OpenDatabase(dir.path());
  ASSERT_TRUE(reopened);
  EventLog events(*reopened);
  // A lost event or one written twice would both change this count.
  EXPECT_EQ(events.AnalyticsSince(0).size(), static_cast<std::size_t>(kEvents));
}

}  // namespace
}  // namespace lc::store
