/*
 * Checks what opening a save folder produces, and what happens when the save.db already there
 * cannot be used. RawDb reaches the file through plain SQLite, both to inspect a good save and to
 * build bad ones. The parameterised test runs one maker per case, opens the folder, and expects
 * the old file moved aside unchanged, a warning in the log and a working new save. The remaining
 * tests cover repeated bad files, a locked save and a folder that cannot be created, where the
 * last two must give an error and no recovery.
 */
#include "engine/store/save_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <regex>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "store_test_support.h"

namespace lc::store {
namespace {

using testing::OpenDatabase;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A raw connection, as any SQLite client would open the file.
struct RawDb {
  explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db); }
  // Closing the last connection to a WAL database normally copies the log into the file and
  // deletes it, which matters to the maker that wants the log left behind.
  ~RawDb() { sqlite3_close(db); }
  // A copy would close the same handle a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs each statement in the string in turn, so one call can create a table and fill it.
  void Exec(const char* sql) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
    // SQLite allocates the message, so its own free must release it; a null message is fine.
    sqlite3_free(message);
  }
  // Returns the first column of the first row as text. An SQL error, no row and a NULL all come
  // back as an empty string, so callers compare with a value that is not empty.
  std::string Value(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
  }

  sqlite3* db = nullptr;
};

TEST(SaveDatabaseTest, FileIsPlainSqliteInWalModeWithTheCurrentSchema) {
  TempDir dir;
  // None of the three nested folders exists yet, so Open has to create them all.
  auto db = OpenDatabase(dir.path() / "made" / "on" / "demand");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->File(), dir.path() / "made/on/demand/save.db");
  RawDb raw(db->File());
  EXPECT_EQ(raw.Value("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Value("PRAGMA user_version"), std::to_string(SaveDatabase::kSchemaVersion));
  // Counting just the listed names lets the schema hold further tables without breaking the test.
  EXPECT_EQ(raw.Value("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                      "('preferences', 'meta', 'analytics_events', 'social_events', "
                      "'leaderboard_scores', 'achievements')"),
            "6");
}

TEST(SaveDatabaseTest, DeviceIdentifierIsStableAcrossReopenAndDiffersBetweenSaves) {
  TempDir dir;
  std::string first;
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    first = db->DeviceUniqueIdentifier();
    EXPECT_EQ(db->DeviceUniqueIdentifier(), first);
  }
  // regex_match covers the whole string, so exactly 32 lowercase hex digits pass.
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
  auto reopened = OpenDatabase(dir.path());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->DeviceUniqueIdentifier(), first);

  auto other = OpenDatabase(dir.path() / "other");
  ASSERT_TRUE(other);
  EXPECT_NE(other->DeviceUniqueIdentifier(), first);
}

// Each case leaves an unusable save.db (and maybe siblings) in the folder.
struct BadFileCase {
  std::string name;
  // Runs before Open, on an empty folder.
  std::function<void(const TempDir&)> make;
  std::string reason;  // part of the logged reason
  // GoogleTest finds this by argument lookup and prints the case's name in place of the object's
  // raw bytes.
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

// 200 lines of 24 characters make 4800 bytes, more than SQLite's 100-byte header, so the file is
// rejected for its content and not for being short.
void MakeGarbage(const TempDir& dir) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "this is not a save file\n";
  WriteBytes(dir.SaveFile(), bytes);
}

// Starts from a real save, so the header is still valid and the damage lies further in. The 400
// values of 300 characters give about 120,000 bytes, enough to spread over many pages.
void MakeTruncated(const TempDir& dir) {
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    Preferences prefs(*db);
    for (int i = 0; i < 400; ++i)
      prefs.SetString("key" + std::to_string(i), std::string(300, char('a' + i % 26)));
  }
  const auto size = std::filesystem::file_size(dir.SaveFile());
  // Runs after the database has closed. A save is a whole number of pages, so half of it plus 100
  // bytes ends in the middle of a page.
  std::filesystem::resize_file(dir.SaveFile(), size / 2 + 100);
}

void MakeNewerSchema(const TempDir& dir) {
  RawDb raw(dir.SaveFile());
  raw.Exec("CREATE TABLE preferences_v2(key TEXT PRIMARY KEY, value ANY)");
  raw.Exec(("PRAGMA user_version = " + std::to_string(SaveDatabase::kSchemaVersion + 1)).c_str());
}

void MakeNewerSchemaStillInTheWal(const TempDir& dir) {
  RawDb raw(dir.SaveFile());
  raw.Exec("PRAGMA journal_mode = WAL");
  // Without this, closing the connection would fold the log into save.db and delete it. With it,
  // the new table and version 99 exist just in the -wal file, and a check of the main file alone
  // would miss them.
  sqlite3_db_config(raw.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  raw.Exec("CREATE TABLE preferences_v2(key TEXT PRIMARY KEY, value ANY)");
  raw.Exec("PRAGMA user_version = 99");
}

// The version stays at SQLite's default of 0, so the unfamiliar table is what gives this file
// away.
void MakeForeign(const TempDir& dir) {
  RawDb raw(dir.SaveFile());
  raw.Exec("CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('a', '1')");
}

class BadSaveFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadSaveFileTest, IsMovedAsideWithItsBytesAndAFreshSaveStarts) {
  const BadFileCase& c = GetParam();
  TempDir dir;
  c.make(dir);
  const std::filesystem::path wal = dir.SaveFile().string() + "-wal";
  // Read before Open, which moves the file and puts a new one in its place.
  const std::string originalBytes = ReadBytes(dir.SaveFile());
  const bool hadWal = std::filesystem::exists(wal);
  const std::string originalWal = hadWal ? ReadBytes(wal) : "";
  // An empty file would make the byte comparison below prove nothing.
  ASSERT_FALSE(originalBytes.empty());

  // Taken before Open so that the search further down sees no lines logged earlier.
  const std::uint64_t logFrom = log::NextIndex();
  SaveDatabase::OpenResult result = SaveDatabase::Open(dir.path());
  ASSERT_TRUE(result) << result.error;
  ASSERT_TRUE(result.recovered);
  const std::filesystem::path moved = result.recovered->movedTo;
  EXPECT_EQ(moved.parent_path(), dir.path());
  EXPECT_TRUE(
      std::regex_match(moved.filename().string(), std::regex(R"(save\.db\.corrupt-\d{8}-\d{6})")))
      << moved;
  EXPECT_NE(result.recovered->reason.find(c.reason), std::string::npos) << result.recovered->reason;

  EXPECT_EQ(ReadBytes(moved), originalBytes);
  if (hadWal) {
    // SQLite looks for a log under the database's own name plus "-wal", so the log has to be
    // renamed along with its file.
    EXPECT_EQ(ReadBytes(moved.string() + "-wal"), originalWal);
    // The set still opens as what it was: the WAL travelled with its file.
    RawDb raw(moved);
    EXPECT_EQ(raw.Value("PRAGMA user_version"), "99");
  }

  // One warning line must hold the old path, the new path and the reason together; spread over
  // several lines they would not count.
  bool logged = false;
  for (const log::Line& line : log::Since(logFrom))
    logged = logged || (line.level == log::Level::Warn &&
                        line.text.find(dir.SaveFile().string()) != std::string::npos &&
                        line.text.find(moved.string()) != std::string::npos &&
                        line.text.find(c.reason) != std::string::npos);
  EXPECT_TRUE(logged) << "no warning naming the file, the reason and where it went";

  {
    Preferences prefs(*result.database);
    // "key1" is among the keys MakeTruncated wrote, so in that case this shows that nothing was
    // salvaged into the new save.
    EXPECT_FALSE(prefs.HasKey("key1"));
    prefs.SetInt("after", 5);
  }
  result.database.reset();
  // OpenDatabase fails the test on a recovery, so this also shows that the replacement is itself a
  // valid save.
  auto reopened = OpenDatabase(dir.path());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(Preferences(*reopened).GetInt("after"), 5);
}

// The last argument turns each case's name into the test's suffix, which must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSaveFileTest,
    ::testing::Values(BadFileCase{"Garbage", MakeGarbage, "not an SQLite database"},
                      BadFileCase{"Truncated", MakeTruncated, "damaged"},
                      BadFileCase{"NewerSchema", MakeNewerSchema, "newer build"},
                      BadFileCase{"NewerSchemaInWal", MakeNewerSchemaStillInTheWal, "newer build"},
                      BadFileCase{"AnotherProgramsDatabase", MakeForeign, "another program"}),
    [](const auto& info) { return info.param.name; });

// Opens in quick succession can fall within one second and so share a time stamp. The pattern
// therefore allows an extra number at the end, which the single-recovery test above does not.
TEST(SaveDatabaseTest, RepeatedBadFilesAreAllKeptUnderDistinctNames) {
  TempDir dir;
  std::vector<std::filesystem::path> moved;
  for (const char* bytes : {"first bad file", "second bad file", "third bad file"}) {
    // The previous result went out of scope at the end of the last pass, so its database is closed
    // before save.db is overwritten. The differing tails tell the three files apart.
    WriteBytes(dir.SaveFile(), std::string(4096, '#') + bytes);
    SaveDatabase::OpenResult result = SaveDatabase::Open(dir.path());
    ASSERT_TRUE(result) << result.error;
    ASSERT_TRUE(result.recovered);
    EXPECT_EQ(ReadBytes(result.recovered->movedTo), std::string(4096, '#') + bytes);
    EXPECT_TRUE(std::regex_match(result.recovered->movedTo.filename().string(),
                                 std::regex(R"(save\.db\.corrupt-\d{8}-\d{6}(-\d+)?)")));
    moved.push_back(result.recovered->movedTo);
  }
  EXPECT_NE(moved[0], moved[1]);
  EXPECT_NE(moved[1], moved[2]);
  EXPECT_NE(moved[0], moved[2]);
  // Read again after the later moves, to show that none of them replaced the first file.
  EXPECT_EQ(ReadBytes(moved[0]), std::string(4096, '#') + "first bad file");
}

TEST(SaveDatabaseTest, ASaveLockedByAnotherProcessIsReportedNotMovedAside) {
  TempDir dir;
  RawDb other(dir.SaveFile());
  // A second connection stands in for the other process. The file is new and still in
  // rollback-journal mode, where an exclusive transaction shuts out readers as well as writers.
  other.Exec("BEGIN EXCLUSIVE; CREATE TABLE held(x)");

  SaveDatabase::OpenResult result = SaveDatabase::Open(dir.path());
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.recovered);
  EXPECT_NE(result.error.find("locked"), std::string::npos) << result.error;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  // The holder can still commit, so the failed Open did not disturb its transaction.
  other.Exec("COMMIT");
}

TEST(SaveDatabaseTest, AFolderThatCannotBeMadeIsAnErrorNotAThrow) {
  TempDir dir;
  // A regular file sits where a parent folder is needed, so creating the folder fails whatever the
  // user's permissions are.
  WriteBytes(dir.path() / "plain-file", "x");
  SaveDatabase::OpenResult result = SaveDatabase::Open(dir.path() / "plain-file" / "saves");
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("plain-file"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace lc::store
