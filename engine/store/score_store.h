#pragma once
// Local game services: leaderboard scores and achievements, kept in the save database and written
// fully synced the moment they are reported.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lc::store {

class SaveDatabase;

struct ScoreRow {
  std::int64_t id = 0;
  std::string board;
  std::int64_t score = 0;
  double time = 0.0;
};

class ScoreStore {
 public:
  explicit ScoreStore(SaveDatabase& database);

  // Every report is kept (a leaderboard lists them all, not only a best per player).
  // False when it could not be written (logged).
  bool ReportScore(std::string_view board, std::int64_t score, double time);
  // Highest first; equal scores in the order they were made (earliest time, then first reported).
  std::vector<ScoreRow> TopScores(std::string_view board, std::size_t limit);
  std::optional<ScoreRow> BestScore(std::string_view board);

  // Progress is a fraction from 0 to 1 (clamped); reaching 1 unlocks. Neither ever goes back:
  // a lower progress than the one held, or progress on an unlocked achievement, changes nothing.
  // The time kept with an achievement is the wall clock (seconds since 1970) of its last change.
  // Unlock answers true only the first time, when the game should announce it.
  bool Unlock(std::string_view id);
  void SetProgress(std::string_view id, float progress);
  bool IsUnlocked(std::string_view id);
  float Progress(std::string_view id);

 private:
  struct Achievement {
    float progress = 0.0f;
    bool unlocked = false;
  };
  Achievement Read(std::string_view id);
  bool Write(std::string_view id, const Achievement& state);

  SaveDatabase& database_;
};

}  // namespace lc::store
