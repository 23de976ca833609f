#pragma once
// Internal to engine/store (never included from a public header): a prepared statement that
// finalizes itself, and one-line helpers over the SQLite C API.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lc::store::detail {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);

  bool Valid() const { return stmt_ != nullptr; }

  void BindInt(int index, std::int64_t value);
  void BindReal(int index, double value);
  // The text is not copied: it must outlive the next Step()/Run().
  void BindText(int index, std::string_view value);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Steps to the end and resets; false when SQLite reported an error.
  bool Run();
  // Ready for new bindings.
  void Reset();

  int ColumnType(int column);
  std::int64_t ColumnInt(int column);
  double ColumnReal(int column);
  // NULL reads as empty; embedded NUL bytes are kept.
  std::string ColumnText(int column);

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

// Runs SQL with no results (may hold several statements); false and `error` filled on failure.
bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr);

std::string ErrorText(sqlite3* db);

}  // namespace lc::store::detail
