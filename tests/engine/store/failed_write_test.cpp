// Writes that do not reach the disk: each is reported as failed, said once (not once per frame),
// kept for this run and written when the database takes writes again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/event_log.h"
#include "engine/store/preferences.h"
#include "engine/store/save_database.h"
#include "engine/store/write_problem.h"
#include "store_test_support.h"

namespace lc::store {
namespace {

using testing::OpenDatabase;
using testing::TempDir;

// Another program holding the save file's write lock until it commits.
class LockingClient {
 public:
  explicit LockingClient(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void Release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
  ~LockingClient() {
    Release();
    sqlite3_close(db_);
  }
  LockingClient(const LockingClient&) = delete;
  LockingClient& operator=(const LockingClient&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

std::size_t LogLinesSince(std::uint64_t since, std::string_view containing) {
  std::size_t count = 0;
  for (const log::Line& line : log::Since(since))
    count += line.text.find(containing) != std::string::npos ? 1 : 0;
  return count;
}

TEST(FailedWriteTest, ALockedSaveRefusesWritesSaysSoOnceAndTakesThemWhenFree) {
  TempDir dir;
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    Preferences prefs(*db);
    EventLog events(*db);
    std::vector<std::string> told;
    db->SetWriteListener([&](const std::string& problem) { told.push_back(problem); });
    const std::uint64_t since = log::NextIndex();

    LockingClient other(dir.SaveFile());
    EXPECT_FALSE(prefs.SetInt("volume", 3));
    EXPECT_FALSE(prefs.SetString("name", "kept"));
    for (int frame = 0; frame < 200; ++frame) {
      events.AppendAnalytics("shot", "{}", frame);
      EXPECT_FALSE(events.Flush());
    }
    EXPECT_TRUE(db->writeFailing());
    EXPECT_NE(db->writeProblem().find("is locked by another program"), std::string::npos)
        << db->writeProblem();
    EXPECT_EQ(prefs.GetInt("volume"), 3) << "the value holds for this run";
    EXPECT_EQ(prefs.unsavedCount(), 2u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "the save file is locked by another program");
    EXPECT_EQ(LogLinesSince(since, "save database: a write failed"), 1u);
    EXPECT_LE(log::Since(since).size(), 3u) << "no line per frame";

    std::vector<std::string> late;
    db->SetWriteListener([&](const std::string& problem) { late.push_back(problem); });
    EXPECT_EQ(late, told) << "a listener that comes later hears of the failure at once";
    db->SetWriteListener([&](const std::string& problem) { told.push_back(problem); });
    told.pop_back();

    other.Release();
    EXPECT_TRUE(prefs.RetryUnsaved());
    EXPECT_TRUE(events.Flush());
    EXPECT_FALSE(db->writeFailing());
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "");
  }
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  Preferences prefs(*db);
  EXPECT_EQ(prefs.GetInt("volume"), 3);
  EXPECT_EQ(prefs.GetString("name"), "kept");
  EventLog events(*db);
  EXPECT_EQ(events.AnalyticsSince(0).size(), 200u);
}

TEST(FailedWriteTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // as the game does at start
    SaveDatabase::OpenResult opened = SaveDatabase::Open(dir.path());
    if (!opened) ::_exit(10);
    Preferences prefs(*opened.database);
    if (!prefs.SetInt("small", 1)) ::_exit(11);
    const rlimit limit{256 << 10, 256 << 10};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(12);
    if (prefs.SetString("big", std::string(1 << 20, 'x'))) ::_exit(13);
    if (opened.database->writeProblem().find("file-size limit") == std::string::npos) ::_exit(14);
    if (!prefs.SetInt("after", 2)) ::_exit(15);  // a write that fits still works
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the _exit codes in the child";
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  Preferences prefs(*db);
  EXPECT_EQ(prefs.GetInt("small"), 1);
  EXPECT_EQ(prefs.GetInt("after"), 2);
  EXPECT_FALSE(prefs.HasKey("big"));
}

TEST(FailedWriteTest, NoRoomAtTheStartIsAnOpenErrorThatSaysSo) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};  // not even the first page of a fresh save fits
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(12);
    SaveDatabase::OpenResult opened = SaveDatabase::Open(dir.path());
    if (opened) ::_exit(13);
    if (opened.recovered) ::_exit(14);  // a machine problem never moves the file aside
    ::_exit(opened.error.find("file-size limit") != std::string::npos ? 0 : 15);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the _exit codes in the child";
}

TEST(FailedWriteTest, ASaveFileThatIsAFolderIsNamedAsOneAndLeftAlone) {
  TempDir dir;
  std::filesystem::create_directories(dir.SaveFile());
  SaveDatabase::OpenResult folder = SaveDatabase::Open(dir.path());
  EXPECT_FALSE(folder);
  EXPECT_NE(folder.error.find("the save file " + dir.SaveFile().string() + " is a folder"),
            std::string::npos)
      << folder.error;
  EXPECT_TRUE(std::filesystem::is_directory(dir.SaveFile())) << "nothing is moved or deleted";
}

TEST(FailedWriteTest, AReadOnlyDataFolderIsNamedAsOne) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  TempDir dir;
  const auto readOnly = dir.path() / "read-only";
  std::filesystem::create_directories(readOnly);
  std::filesystem::permissions(
      readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  SaveDatabase::OpenResult denied = SaveDatabase::Open(readOnly);
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
  EXPECT_FALSE(denied);
  EXPECT_NE(denied.error.find("the data folder " + readOnly.string() + " is read-only"),
            std::string::npos)
      << denied.error;
}

TEST(FailedWriteTest, TheProblemIsWordedFromTheCodeAndTheSystemError) {
  TempDir dir;
  struct Case {
    int sqliteCode, systemError;
    const char* headline;
  };
  const Case cases[] = {
      {SQLITE_FULL, 0, "the disk is full"},
      {SQLITE_IOERR_WRITE, ENOSPC, "the disk is full"},
      {SQLITE_IOERR_WRITE, EDQUOT, "the disk quota is used up"},
      {SQLITE_IOERR_WRITE, EFBIG, "the file-size limit was reached"},
      {SQLITE_CANTOPEN, EROFS, "the data folder is read-only"},
      {SQLITE_BUSY, 0, "the save file is locked by another program"},
      {SQLITE_MISUSE, 0, "the save database refused the write"},
  };
  for (const Case& c : cases) {
    const detail::WriteProblemText text = detail::DescribeWriteFailure(
        dir.SaveFile(), {c.sqliteCode, c.systemError, "sqlite's words"});
    EXPECT_EQ(text.headline, c.headline) << c.sqliteCode << "/" << c.systemError;
    EXPECT_NE(text.full.find("sqlite's words"), std::string::npos) << text.full;
  }
}

}  // namespace
}  // namespace lc::store
