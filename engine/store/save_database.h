#pragma once
// The save database: one SQLite file (`save.db`) holding preferences, scores, achievements and the
// analytics and social event logs. Any SQLite client can read it.
//
// A save file that is not SQLite, fails the integrity check, belongs to another program or was
// written by a newer build is never deleted: it is renamed to `save.db.corrupt-YYYYMMDD-HHMMSS`
// (its -wal/-shm/-journal siblings with it), the engine log says so, and a fresh database with
// default settings takes its place. Problems of the machine rather than the file (folder not
// writable, disk full, another copy of the game holding the lock) fail the open instead, so a
// good save is never pushed aside for them.
//
// Use from one thread. Preferences, EventLog and ScoreStore hold a reference to the database and
// must be destroyed before it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct sqlite3;

namespace lc::store {

class SaveDatabase {
  struct PassKey {
    explicit PassKey() = default;
  };

 public:
  static constexpr int kSchemaVersion = 1;

  struct Recovery {
    std::filesystem::path movedTo;  // the unusable file's new name
    std::string reason;             // why it could not be used
  };

  struct OpenResult {
    std::unique_ptr<SaveDatabase> database;  // null when the open failed
    std::string error;                       // why, when `database` is null
    std::optional<Recovery> recovered;       // set when a bad file was moved aside

    explicit operator bool() const { return database != nullptr; }
  };

  // Opens `<dir>/save.db`, creating the folder and the file as needed. Never throws.
  static OpenResult Open(const std::filesystem::path& dir);

  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;
  ~SaveDatabase();

  const std::filesystem::path& File() const;

  // While writes fail (full disk, locked file, file-size limit), why, in words for the player;
  // empty while they succeed. The first failure logs once, later ones are silent until a write
  // works again (logged once too).
  bool writeFailing() const;
  const std::string& writeProblem() const;
  // Called with the problem's short form (no paths, for a toast) when writes start failing (at
  // once when they already do) and with "" when they work again.
  void SetWriteListener(std::function<void(const std::string& problem)> listener);

  // 32 lowercase hex characters, made from std::random_device on first use and kept in the file,
  // so it is the same on every run until the save is reset.
  std::string DeviceUniqueIdentifier();

  struct Impl;
  SaveDatabase(PassKey, std::unique_ptr<Impl> impl);

 private:
  friend class Preferences;
  friend class EventLog;
  friend class ScoreStore;

  // How hard a commit insists on reaching the disk.
  enum class Durability {
    Full,    // on the disk when the commit returns: settings, scores, achievements
    Normal,  // survives the game crashing; a power cut may lose the last commits: event streams
  };

  sqlite3* Handle() const;

  // Runs `work` in one write transaction; `work` returns false to roll it back. False when the
  // transaction could not start or commit, or `work` refused (the failure is logged).
  template <class Work>
  bool Transact(Durability durability, Work&& work) {
    if (!Begin(durability)) return false;
    const bool ok = std::forward<Work>(work)();
    return End(ok);
  }
  bool Begin(Durability durability);
  bool End(bool commit);
  void NoteWriteFailed(int rc);
  void NoteWriteWorked();

  std::unique_ptr<Impl> impl_;
};

}  // namespace lc::store
