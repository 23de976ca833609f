/*
 * Keeps leaderboard rows and achievement state in two SQL tables, preparing a new statement for
 * each call, so the object itself holds nothing but the database reference. Writes go through
 * Transact with full durability, while reads step their statement directly. Achievement changes
 * first read the held state and write only when it would advance, which is what stops progress
 * from going back.
 */
#include "engine/store/score_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/store/save_database.h"
#include "engine/store/sqlite_statement.h"

namespace lc::store {
namespace {

double WallClockSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

ScoreStore::ScoreStore(SaveDatabase& database) : database_(database) {}

bool ScoreStore::ReportScore(std::string_view board, std::int64_t score, double time) {
  detail::Statement insert(database_.Handle(),
                           "INSERT INTO leaderboard_scores(board, score, time) VALUES(?1, ?2, ?3)");
  insert.BindText(1, board);
  insert.BindInt(2, score);
  insert.BindReal(3, time);
  // The statement is reset inside Run, before the transaction ends. `board` is bound without a
  // copy, so the caller's text has to stay alive until then.
  return database_.Transact(SaveDatabase::Durability::Full, [&] { return insert.Run(); });
}

std::vector<ScoreRow> ScoreStore::TopScores(std::string_view board, std::size_t limit) {
  std::vector<ScoreRow> rows;
  if (limit == 0) return rows;
  detail::Statement read(database_.Handle(),
                         "SELECT id, board, score, time FROM leaderboard_scores WHERE board = ?1 "
                         "ORDER BY score DESC, time, id LIMIT ?2");
  read.BindText(1, board);
  // SQLite takes a negative LIMIT as no limit at all, and a size above the int64 maximum would
  // turn negative in the cast, hence the cap first.
  read.BindInt(2, static_cast<std::int64_t>(
                      std::min<std::size_t>(limit, std::numeric_limits<std::int64_t>::max())));
  while (read.Step() == SQLITE_ROW)
    rows.push_back({read.ColumnInt(0), read.ColumnText(1), read.ColumnInt(2), read.ColumnReal(3)});
  return rows;
}

std::optional<ScoreRow> ScoreStore::BestScore(std::string_view board) {
  std::vector<ScoreRow> top = TopScores(board, 1);
  if (top.empty()) return std::nullopt;
  return std::move(top.front());
}

ScoreStore::Achievement ScoreStore::Read(std::string_view id) {
  detail::Statement read(database_.Handle(),
                         "SELECT progress, unlocked FROM achievements WHERE id = ?1");
  read.BindText(1, id);
  // With no row for the id, the defaults stand: progress 0 and locked. An unknown achievement
  // therefore reads the same as one never started.
  Achievement state;
  if (read.Step() == SQLITE_ROW) {
    state.progress = static_cast<float>(read.ColumnReal(0));
    state.unlocked = read.ColumnInt(1) != 0;
  }
  return state;
}

bool ScoreStore::Write(std::string_view id, const Achievement& state) {
  detail::Statement write(database_.Handle(),
                          "INSERT OR REPLACE INTO achievements(id, progress, unlocked, time) "
                          "VALUES(?1, ?2, ?3, ?4)");
  write.BindText(1, id);
  write.BindReal(2, state.progress);
  write.BindInt(3, state.unlocked ? 1 : 0);
  write.BindReal(4, WallClockSeconds());
  return database_.Transact(SaveDatabase::Durability::Full, [&] { return write.Run(); });
}

bool ScoreStore::Unlock(std::string_view id) {
  // False has two meanings for the caller: already unlocked, or the write below failed. In the
  // second case a later call tries again.
  if (Read(id).unlocked) return false;
  return Write(id, {1.0f, true});
}

void ScoreStore::SetProgress(std::string_view id, float progress) {
  // NaN would get through both the clamp and the comparison below, since each of its comparisons
  // is false, and would then be stored.
  if (std::isnan(progress)) return;
  const Achievement held = Read(id);
  progress = std::clamp(progress, 0.0f, 1.0f);
  // With 0.4 held, a report of 0.3 stops here, while 1.7 is clamped to 1 and written as unlocked.
  // A report of 0 for a new id also stops, so it creates no row and costs no synced write.
  if (held.unlocked || progress <= held.progress) return;
  Write(id, {progress, progress >= 1.0f});
}

bool ScoreStore::IsUnlocked(std::string_view id) {
  return Read(id).unlocked;
}

float ScoreStore::Progress(std::string_view id) {
  return Read(id).progress;
}

}  // namespace lc::store
