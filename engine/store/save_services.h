#pragma once
// The open save database and the stores over it, for game code: an explicit engine singleton
// the app makes at start-up (tests make their own over a temporary folder).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/event_log.h"
#include "engine/store/preferences.h"
#include "engine/store/save_database.h"
#include "engine/store/score_store.h"

namespace lc::store {

class SaveServices {
 public:
  // Opens `<dir>/save.db` (moving a bad file aside); null with `error` set when it cannot.
  static std::unique_ptr<SaveServices> Open(const std::filesystem::path& dir, std::string& error);
  explicit SaveServices(std::unique_ptr<SaveDatabase> database);  // becomes the current one
  ~SaveServices();
  SaveServices(const SaveServices&) = delete;
  SaveServices& operator=(const SaveServices&) = delete;

  static SaveServices* Current();
  // Why the current database refuses writes ("the disk is full ..."), or a plain "no save
  // database is open"; for messages after a failed write.
  static std::string WriteProblem();

  // The end of a frame: writes the frame's events. While writes fail, it tries again (events and
  // unsaved settings) only every kRetrySeconds of real time, so a locked or full disk costs the
  // frames nothing in between.
  void EndOfFrame();
  static constexpr double kRetrySeconds = 2.0;

  SaveDatabase& database() { return *database_; }
  Preferences& prefs() { return prefs_; }
  EventLog& events() { return events_; }
  ScoreStore& scores() { return scores_; }

 private:
  std::unique_ptr<SaveDatabase> database_;
  Preferences prefs_;
  EventLog events_;
  ScoreStore scores_;
  double lastRetry_ = -1e300;  // steady-clock seconds of the last try while failing
};

// The current preferences; null when no save is open (game code then keeps defaults).
Preferences* CurrentPrefs();
// The stored integer setting; `defaultValue` without a save or without the key.
int StoredInt(std::string_view key, int defaultValue = 0);

}  // namespace lc::store
