#include "engine/store/preferences.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/save_database.h"
#include "engine/store/sqlite_statement.h"

namespace lc::store {

Preferences::Preferences(SaveDatabase& database) : database_(database) {
  detail::Statement read(database_.Handle(), "SELECT key, int_value, text_value FROM preferences");
  int rc;
  while ((rc = read.Step()) == SQLITE_ROW) {
    std::string key = read.ColumnText(0);
    if (read.ColumnType(1) == SQLITE_INTEGER) {
      // SQLite integers have 64 bits, so the range is checked before narrowing. A row holding
      // 2147483648 is skipped, and its key reads as missing.
      const std::int64_t value = read.ColumnInt(1);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        log::Warn("preferences: {} holds {}, too large for an int; ignored", key, value);
        continue;
      }
      cache_.emplace(std::move(key), Entry{static_cast<int>(value)});
    } else if (read.ColumnType(2) == SQLITE_TEXT) {
      cache_.emplace(std::move(key), Entry{read.ColumnText(2)});
    } else {
      // Only an edit from outside the game gets here (a real or blob in the int column).
      log::Warn("preferences: {} holds neither an int nor a text; ignored", key);
    }
  }
  // Any result but a row ends the loop. Keys read before an error stay in the map.
  if (rc != SQLITE_DONE)
    log::Error("preferences: loading failed, defaults apply: {}",
               detail::ErrorText(database_.Handle()));
}

bool Preferences::HasKey(std::string_view key) const {
  return cache_.find(key) != cache_.end();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return defaultValue;
  // Null when the entry holds text, so a key written by SetFloat gives the default here even if
  // its text is "3".
  const int* value = std::get_if<int>(&it->second.value);
  return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = cache_.find(key);
  if (it != cache_.end())
    if (const std::string* value = std::get_if<std::string>(&it->second.value)) return *value;
  return std::string(defaultValue);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return defaultValue;
  const std::string* text = std::get_if<std::string>(&it->second.value);
  if (!text) return defaultValue;
  float value = 0.0f;
  const char* end = text->data() + text->size();
  auto [stop, ec] = std::from_chars(text->data(), end, value);
  // The whole text must parse: "1.5" is accepted, while "1.5x" stops early and an empty text is an
  // error, so both give the default.
  return ec == std::errc() && stop == end ? value : defaultValue;
}

bool Preferences::SetInt(std::string_view key, int value) {
  return Set(key, value);
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second.stored) {
    // Checked before building a Value so an unchanged per-frame Set costs no allocation.
    const std::string* held = std::get_if<std::string>(&it->second.value);
    if (held && *held == value) return true;
  }
  return Set(key, std::string(value));
}

bool Preferences::SetFloat(std::string_view key, float value) {
  char text[32];
  // Shortest round-trip form; "nan" and "inf" read back through from_chars too.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return SetString(key, std::string_view(text, static_cast<std::size_t>(end - text)));
}

bool Preferences::Set(std::string_view key, Value value) {
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second.stored && it->second.value == value) return true;
  const bool stored = Write(key, value);
  if (it == cache_.end())
    cache_.emplace(std::string(key), Entry{std::move(value), stored});
  else
    it->second = Entry{std::move(value), stored};
  return stored;
}

std::size_t Preferences::unsavedCount() const {
  std::size_t count = 0;
  for (const auto& [key, entry] : cache_) count += entry.stored ? 0 : 1;
  return count;
}

bool Preferences::RetryUnsaved() {
  for (auto& [key, entry] : cache_) {
    if (entry.stored) continue;
    entry.stored = Write(key, entry.value);
    // One refusal says the database still refuses: the rest waits for the next try.
    if (!entry.stored) return false;
  }
  return true;
}

bool Preferences::Write(std::string_view key, const Value& value) {
  detail::Statement write(database_.Handle(),
                          "INSERT OR REPLACE INTO preferences(key, int_value, text_value) "
                          "VALUES(?1, ?2, ?3)");
  write.BindText(1, key);
  // Binds one of the two value columns; the other parameter stays NULL, as the table's CHECK
  // demands. Setting 7 stores (key, 7, NULL), and replacing the row clears a text held before.
  if (const int* number = std::get_if<int>(&value))
    write.BindInt(2, *number);
  else
    write.BindText(3, std::get<std::string>(value));
  return database_.Transact(SaveDatabase::Durability::Full, [&] { return write.Run(); });
}

bool Preferences::DeleteKey(std::string_view key) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return true;
  detail::Statement erase(database_.Handle(), "DELETE FROM preferences WHERE key = ?1");
  erase.BindText(1, key);
  // A delete that did not reach the disk leaves the key as it is, in memory too: the next start
  // would find it again.
  if (!database_.Transact(SaveDatabase::Durability::Full, [&] { return erase.Run(); }))
    return false;
  cache_.erase(it);
  return true;
}

bool Preferences::DeleteAll() {
  detail::Statement erase(database_.Handle(), "DELETE FROM preferences");
  if (!database_.Transact(SaveDatabase::Durability::Full, [&] { return erase.Run(); }))
    return false;
  cache_.clear();
  return true;
}

}  // namespace lc::store
