#include "engine/store/save_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/sqlite_memory.h"
#include "engine/store/sqlite_statement.h"
#include "engine/store/wal_checkpointer.h"
#include "engine/store/write_problem.h"

namespace lc::store {
namespace {

struct CloseConnection {
  // _v2: statements still held by a store object finish the close when they are finalized.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

constexpr const char* kFileName = "save.db";
// Long enough to ride out a checkpoint, short enough that a second running copy of the game gets
// a clear error instead of a hang.
constexpr int kBusyTimeoutMs = 2000;
// Files SQLite keeps beside the database; a stray journal or WAL next to a fresh file would be
// replayed into it, so they always travel with the file they belong to.
constexpr std::array<const char*, 3> kSiblings = {"-wal", "-shm", "-journal"};
constexpr std::array<const char*, 6> kTables = {"preferences",        "meta",
                                                "analytics_events",   "social_events",
                                                "leaderboard_scores", "achievements"};

// Entry i takes the schema from version i to i + 1. Never edit a shipped entry: add one.
constexpr std::array<const char*, SaveDatabase::kSchemaVersion> kMigrations = {
    R"sql(
CREATE TABLE preferences(
  key TEXT PRIMARY KEY,
  int_value INTEGER,
  text_value TEXT,
  CHECK ((int_value IS NULL) <> (text_value IS NULL)));
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE analytics_events(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, data TEXT NOT NULL, time REAL NOT NULL);
CREATE TABLE social_events(
  id INTEGER PRIMARY KEY, tag TEXT, content TEXT, description TEXT, time REAL);
CREATE TABLE leaderboard_scores(
  id INTEGER PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL, time REAL NOT NULL);
CREATE INDEX leaderboard_scores_by_board ON leaderboard_scores(board, score DESC, time);
CREATE TABLE achievements(id TEXT PRIMARY KEY, progress REAL, unlocked INTEGER, time REAL);
)sql",
};

enum class Verdict {
  Usable,
  BadFile,  // the file's content is the problem: move it aside
  Failed,   // the machine is the problem: leave the file alone and report
};

struct Attempt {
  Connection db;
  Verdict verdict = Verdict::Failed;
  std::string why;
};

Attempt Refuse(Verdict verdict, std::string why) {
  return {nullptr, verdict, std::move(why)};
}

bool IsContentError(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A failure of the disk, the file system or another program's lock rather than of the SQL.
bool IsMachineError(int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

// Runs a query whose rows are single values. No statement object: a garbage file fails at
// prepare, and that is an answer here, not something to log as an engine error.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  rows.clear();
  auto collect = [](void* out, int columns, char** values, char**) {
    auto& list = *static_cast<std::vector<std::string>*>(out);
    list.emplace_back(columns > 0 && values[0] ? values[0] : "");
    return 0;
  };
  return sqlite3_exec(db, sql, collect, &rows, nullptr);
}

Attempt FromError(sqlite3* db, const std::filesystem::path& file, int rc, std::string_view doing) {
  if ((rc & 0xff) == SQLITE_NOTADB) return Refuse(Verdict::BadFile, "it is not an SQLite database");
  if (IsContentError(rc))
    return Refuse(Verdict::BadFile, fmt::format("it is damaged: {}", detail::ErrorText(db)));
  return Refuse(Verdict::Failed,
                fmt::format("{}: {}", doing,
                            detail::DescribeWriteFailure(
                                file, {rc, sqlite3_system_errno(db), detail::ErrorText(db)})
                                .full));
}

// Reads only, so a bad file keeps the bytes it had.
Attempt Inspect(Connection db, const std::filesystem::path& file) {
  std::vector<std::string> rows;
  if (int rc = QueryColumn(db.get(), "PRAGMA quick_check", rows); rc != SQLITE_OK)
    return FromError(db.get(), file, rc, "reading it failed");
  if (rows.size() != 1 || rows[0] != "ok") {
    std::string found;
    for (std::size_t i = 0; i < rows.size() && i < 3; ++i) found += (i ? "; " : "") + rows[i];
    return Refuse(Verdict::BadFile, "the integrity check failed: " + found);
  }

  if (int rc = QueryColumn(db.get(), "PRAGMA user_version", rows); rc != SQLITE_OK)
    return FromError(db.get(), file, rc, "reading its schema version failed");
  const int version = rows.empty() ? 0 : std::atoi(rows[0].c_str());
  if (version > SaveDatabase::kSchemaVersion)
    return Refuse(Verdict::BadFile,
                  fmt::format("it was written by a newer build (schema {}, this build knows {})",
                              version, SaveDatabase::kSchemaVersion));

  if (int rc = QueryColumn(db.get(), "SELECT name FROM sqlite_schema WHERE type = 'table'", rows);
      rc != SQLITE_OK)
    return FromError(db.get(), file, rc, "reading its tables failed");
  if (version == 0 && !rows.empty())
    return Refuse(Verdict::BadFile,
                  fmt::format("it holds another program's tables ({}, ...)", rows[0]));
  if (version == SaveDatabase::kSchemaVersion) {
    for (const char* table : kTables)
      if (std::find(rows.begin(), rows.end(), table) == rows.end())
        return Refuse(Verdict::BadFile, fmt::format("its table {} is missing", table));
  }
  return {std::move(db), Verdict::Usable, {}};
}

Attempt Migrate(Connection db, const std::filesystem::path& file) {
  std::vector<std::string> rows;
  if (int rc = QueryColumn(db.get(), "PRAGMA user_version", rows); rc != SQLITE_OK)
    return FromError(db.get(), file, rc, "reading its schema version failed");
  const int from = rows.empty() ? 0 : std::atoi(rows[0].c_str());
  for (int version = from; version < SaveDatabase::kSchemaVersion; ++version) {
    // The version bump commits with the tables it describes, so a kill mid-way leaves either.
    const std::string sql =
        fmt::format("BEGIN IMMEDIATE; {} PRAGMA user_version = {}; COMMIT;",
                    kMigrations[static_cast<std::size_t>(version)], version + 1);
    char* message = nullptr;
    int rc = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
      Attempt failed = FromError(db.get(), file, rc,
                                 fmt::format("upgrading it to schema {} failed", version + 1));
      detail::Exec(db.get(), "ROLLBACK");
      return failed;
    }
  }
  return {std::move(db), Verdict::Usable, {}};
}

Attempt TryOpen(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK)
    return Refuse(Verdict::Failed, fmt::format("cannot open it: {}",
                                               db ? detail::DescribeWriteFailure(
                                                        file, {rc, sqlite3_system_errno(db.get()),
                                                               detail::ErrorText(db.get())})
                                                        .full
                                                  : "out of memory"));
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Until the file is known good, closing must not checkpoint a WAL into it.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  Attempt inspected = Inspect(std::move(db), file);
  if (inspected.verdict != Verdict::Usable) return inspected;
  db = std::move(inspected.db);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::vector<std::string> rows;
  if (int wal = QueryColumn(db.get(), "PRAGMA journal_mode = WAL", rows); wal != SQLITE_OK)
    return FromError(db.get(), file, wal, "switching it to WAL failed");
  if (rows.empty() || rows[0] != "wal")
    log::Warn(
        "save database {}: WAL is not available here (journal mode {}); writes will be slower",
        file.string(), rows.empty() ? "?" : rows[0]);
  if (std::string error; !detail::Exec(db.get(), "PRAGMA synchronous = FULL", &error))
    return Refuse(Verdict::Failed, "setting synchronous mode failed: " + error);
  return Migrate(std::move(db), file);
}

std::string LocalTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

bool Taken(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status: a dangling link still occupies the name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error) {
  const std::string base = file.string() + ".corrupt-" + LocalTimestamp();
  std::string target = base;
  for (int counter = 2;; ++counter) {
    bool free = !Taken(target);
    for (const char* sibling : kSiblings) free = free && !Taken(target + sibling);
    if (free) break;
    target = fmt::format("{}-{}", base, counter);
  }
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = fmt::format("renaming it to {} failed: {}", target, ec.message());
    return std::nullopt;
  }
  for (const char* sibling : kSiblings) {
    const std::filesystem::path from = file.string() + sibling;
    if (!Taken(from)) continue;
    std::filesystem::rename(from, target + sibling, ec);
    if (ec) {
      error = fmt::format("renaming {} failed: {}", from.string(), ec.message());
      return std::nullopt;
    }
  }
  return target;
}

std::string RandomHex32() {
  std::array<std::uint32_t, 4> words{};
  try {
    std::random_device device;
    for (auto& w : words) w = device();
  } catch (const std::exception&) {
    // No entropy source: the id only has to differ between installs, not resist guessing.
    std::seed_seq seed{
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()),
        static_cast<std::uint64_t>(::getpid())};
    std::mt19937 engine(seed);
    for (auto& w : words) w = engine();
  }
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", words[0], words[1], words[2], words[3]);
}

}  // namespace

struct SaveDatabase::Impl {
  std::filesystem::path file;
  Connection db;
  Durability synchronous = Durability::Full;  // what the connection is set to now
  std::string deviceId;
  std::string writeProblem;   // why writes fail, while they do
  std::string writeHeadline;  // its short form
  std::function<void(const std::string&)> writeListener;
  // Prepared once: the event log opens a transaction in every frame that has events, and
  // parsing the SQL each time allocates.
  std::unique_ptr<detail::Statement> begin;
  std::unique_ptr<detail::Statement> commit;
  // Last, so its thread stops before the connection closes.
  std::unique_ptr<WalCheckpointer> checkpointer;
};

SaveDatabase::OpenResult SaveDatabase::Open(const std::filesystem::path& dir) {
  InstallSqliteMemory();
  OpenResult result;
  try {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      result.error =
          fmt::format("cannot create the save folder {}: {}", dir.string(), ec.message());
      log::Error("save database: {}", result.error);
      return result;
    }
    const std::filesystem::path file = dir / kFileName;
    Attempt attempt = TryOpen(file);
    if (attempt.verdict == Verdict::BadFile) {
      attempt.db.reset();  // let go of the file before renaming it
      std::string moveError;
      std::optional<std::filesystem::path> moved = MoveAside(file, moveError);
      if (!moved) {
        result.error = fmt::format("{} cannot be used ({}) and could not be moved aside: {}",
                                   file.string(), attempt.why, moveError);
        log::Error("save database: {}", result.error);
        return result;
      }
      log::Warn(
          "save database {} could not be used ({}); moved it to {} and started a fresh one with "
          "default settings",
          file.string(), attempt.why, moved->string());
      result.recovered = Recovery{*moved, attempt.why};
      attempt = TryOpen(file);
    }
    if (attempt.verdict != Verdict::Usable) {
      result.error = fmt::format("{}: {}", file.string(), attempt.why);
      log::Error("save database: {}", result.error);
      return result;
    }
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->db = std::move(attempt.db);
    if (std::vector<std::string> mode;
        QueryColumn(impl->db.get(), "PRAGMA journal_mode", mode) == SQLITE_OK && !mode.empty() &&
        mode[0] == "wal")
      impl->checkpointer = std::make_unique<WalCheckpointer>(impl->db.get(), file);
    result.database = std::make_unique<SaveDatabase>(PassKey{}, std::move(impl));
  } catch (const std::exception& e) {
    result.database.reset();
    result.error =
        fmt::format("opening the save database in {} failed: {}", dir.string(), e.what());
    log::Error("save database: {}", result.error);
  }
  return result;
}

SaveDatabase::SaveDatabase(PassKey, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SaveDatabase::~SaveDatabase() = default;

const std::filesystem::path& SaveDatabase::File() const {
  return impl_->file;
}

sqlite3* SaveDatabase::Handle() const {
  return impl_->db.get();
}

bool SaveDatabase::Begin(Durability durability) {
  std::string error;
  if (durability != impl_->synchronous) {
    // A pragma, not a flag on the transaction: it cannot change inside one.
    const char* pragma = durability == Durability::Full ? "PRAGMA synchronous = FULL"
                                                        : "PRAGMA synchronous = NORMAL";
    if (!detail::Exec(Handle(), pragma, &error)) {
      NoteWriteFailed(sqlite3_extended_errcode(Handle()));
      return false;
    }
    impl_->synchronous = durability;
  }
  if (!impl_->begin)
    impl_->begin = std::make_unique<detail::Statement>(Handle(), "BEGIN IMMEDIATE");
  const int rc = impl_->begin->Valid() ? impl_->begin->Step() : sqlite3_errcode(Handle());
  impl_->begin->Reset();
  if (rc != SQLITE_DONE) {
    NoteWriteFailed(rc);
    return false;
  }
  return true;
}

bool SaveDatabase::End(bool commit) {
  if (commit) {
    if (!impl_->commit) impl_->commit = std::make_unique<detail::Statement>(Handle(), "COMMIT");
    const int rc = impl_->commit->Valid() ? impl_->commit->Step() : sqlite3_errcode(Handle());
    impl_->commit->Reset();
    if (rc == SQLITE_DONE) {
      NoteWriteWorked();
      return true;
    }
    NoteWriteFailed(rc);
  } else if (IsMachineError(sqlite3_extended_errcode(Handle()))) {
    // The work itself failed at the disk (an insert that found it full).
    NoteWriteFailed(sqlite3_extended_errcode(Handle()));
  }
  // After a failed COMMIT (busy, disk full) the transaction is still open.
  if (sqlite3_get_autocommit(Handle()) == 0) detail::Exec(Handle(), "ROLLBACK");
  return false;
}

void SaveDatabase::NoteWriteFailed(int rc) {
  detail::WriteProblemText problem = detail::DescribeWriteFailure(
      impl_->file, {rc, sqlite3_system_errno(Handle()), detail::ErrorText(Handle())});
  const bool first = impl_->writeProblem.empty();
  impl_->writeProblem = std::move(problem.full);
  impl_->writeHeadline = problem.headline;
  if (!first) return;  // still failing: said once already
  log::Error(
      "save database: a write failed: {}; changes are kept for this run and written when "
      "the save database takes writes again",
      impl_->writeProblem);
  // While it fails, a write waits for no lock: the game retries on its own schedule instead.
  sqlite3_busy_timeout(Handle(), 0);
  if (impl_->writeListener) impl_->writeListener(problem.headline);
}

void SaveDatabase::NoteWriteWorked() {
  if (impl_->writeProblem.empty()) return;
  impl_->writeProblem.clear();
  sqlite3_busy_timeout(Handle(), kBusyTimeoutMs);
  log::Info("save database: writing works again");
  if (impl_->writeListener) impl_->writeListener({});
}

bool SaveDatabase::writeFailing() const {
  return !impl_->writeProblem.empty();
}

const std::string& SaveDatabase::writeProblem() const {
  return impl_->writeProblem;
}

void SaveDatabase::SetWriteListener(std::function<void(const std::string&)> listener) {
  impl_->writeListener = std::move(listener);
  // Writes that failed before anyone listened (while the stores were being made) still count.
  if (impl_->writeListener && !impl_->writeProblem.empty())
    impl_->writeListener(impl_->writeHeadline);
}

std::string SaveDatabase::DeviceUniqueIdentifier() {
  if (!impl_->deviceId.empty()) return impl_->deviceId;
  detail::Statement read(Handle(), "SELECT value FROM meta WHERE key = 'device_id'");
  if (read.Step() == SQLITE_ROW) impl_->deviceId = read.ColumnText(0);
  read.Reset();
  if (!impl_->deviceId.empty()) return impl_->deviceId;

  std::string id = RandomHex32();
  detail::Statement write(Handle(),
                          "INSERT OR REPLACE INTO meta(key, value) VALUES('device_id', ?1)");
  write.BindText(1, id);
  // A failed write still hands out the id: it stays the same for this run at least.
  Transact(Durability::Full, [&] { return write.Run(); });
  impl_->deviceId = std::move(id);
  return impl_->deviceId;
}

}  // namespace lc::store
