#include "engine/store/sqlite_statement.h"

#include "engine/core/log.h"

namespace lc::store::detail {

Statement::Statement(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  // Persistent: these statements live as long as their owner and are stepped every frame.
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  stmt_.reset(raw);
  if (rc != SQLITE_OK) {
    stmt_.reset();
    log::Error("save database: could not prepare \"{}\": {}", sql, ErrorText(db));
  }
}

void Statement::BindInt(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_.get(), index, value);
}

void Statement::BindReal(int index, double value) {
  sqlite3_bind_double(stmt_.get(), index, value);
}

void Statement::BindText(int index, std::string_view value) {
  // A non-null pointer even for an empty view: a null one would bind SQL NULL.
  sqlite3_bind_text(stmt_.get(), index, value.empty() ? "" : value.data(),
                    static_cast<int>(value.size()), SQLITE_STATIC);
}

int Statement::Step() {
  // A statement that failed to prepare answers SQLITE_MISUSE, so a loop waiting for SQLITE_ROW
  // ends at once.
  return stmt_ ? sqlite3_step(stmt_.get()) : SQLITE_MISUSE;
}

bool Statement::Run() {
  int rc;
  while ((rc = Step()) == SQLITE_ROW) {
  }
  // A full disk, a lock or a failing device is the database's to report, once, not each
  // statement's each frame (see SaveDatabase::writeProblem).
  const int primary = rc & 0xff;
  const bool machine = primary == SQLITE_FULL || primary == SQLITE_IOERR ||
                       primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
                       primary == SQLITE_READONLY;
  if (rc != SQLITE_DONE && stmt_ && !machine)
    log::Error("save database: \"{}\" failed: {}", sqlite3_sql(stmt_.get()),
               ErrorText(sqlite3_db_handle(stmt_.get())));
  Reset();
  return rc == SQLITE_DONE;
}

void Statement::Reset() {
  sqlite3_reset(stmt_.get());
  // sqlite3_reset keeps the bound values. Clearing them drops the pointers to text that BindText
  // did not copy and leaves each parameter NULL until it is bound again.
  sqlite3_clear_bindings(stmt_.get());
}

int Statement::ColumnType(int column) {
  return sqlite3_column_type(stmt_.get(), column);
}

std::int64_t Statement::ColumnInt(int column) {
  return sqlite3_column_int64(stmt_.get(), column);
}

double Statement::ColumnReal(int column) {
  return sqlite3_column_double(stmt_.get(), column);
}

std::string Statement::ColumnText(int column) {
  // The text is fetched before its byte count, because this call may convert the value to UTF-8
  // and the count must describe the converted form.
  const auto* text = sqlite3_column_text(stmt_.get(), column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column)));
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // SQLite may fail without supplying a message, in which case the general text for the result
  // code is used.
  if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
  // The message comes from SQLite's own allocator, so it must go back through sqlite3_free, which
  // accepts null.
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

std::string ErrorText(sqlite3* db) {
  return fmt::format("{} (code {})", sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

}  // namespace lc::store::detail
