#pragma once
// Player settings: integer and text values by key. Reads come from memory; every change is on the
// disk (its own transaction, fully synced) by the time the call returns, so a crash, a kill or a
// power cut right after a Set keeps it. A Set whose write did not reach the disk answers false;
// the value still holds for this run and RetryUnsaved() writes it once the database takes writes
// again.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace lc::store {

class SaveDatabase;

class Preferences {
 public:
  // Loads every key. One Preferences per database: a second one would not see the first's writes.
  explicit Preferences(SaveDatabase& database);

  bool HasKey(std::string_view key) const;

  // A key holds an int or a text. Reading it as the other kind answers the default, as does a
  // missing key. GetFloat reads a text written by SetFloat (or any text that is wholly a number).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

  // True once the value is on the disk. Setting a key to the value it already holds (and has
  // stored) writes nothing.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  // Stored as the shortest text that reads back to the same float.
  bool SetFloat(std::string_view key, float value);

  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Values whose write failed, not yet on the disk.
  std::size_t unsavedCount() const;
  // Writes them again; true when none is left unsaved.
  bool RetryUnsaved();

 private:
  using Value = std::variant<int, std::string>;
  struct Entry {
    Value value;
    bool stored = true;  // false after a failed write, so setting the same value tries again
  };

  bool Set(std::string_view key, Value value);
  bool Write(std::string_view key, const Value& value);

  SaveDatabase& database_;
  std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace lc::store
