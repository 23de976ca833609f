#include "game/services/leaderboard_screen.h"

#include <cstdio>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/localization/localization_service.h"
#include "engine/localization/localized_label.h"
#include "engine/store/save_services.h"
#include "engine/ui/text.h"

namespace lc {
namespace {

// A text that follows the language: through its LocalizedLabel when it has one.
void ShowLabel(Text* text, std::string_view key) {
  if (!text) return;
  if (auto* label = text->GetComponent<LocalizedLabel>()) {
    label->key = std::string(key);
    if (LocalizationService::CurrentOrNull()) label->Refresh();
    return;
  }
  text->SetText(LocalizedTextOrKey(key));
}

void SetText(const Ref<Text>& text, std::string_view value) {
  if (Text* t = text.Get()) t->SetText(value);
}

// "SURVIVAL · EASY" for a board key "level,difficulty,mode"; empty for a key it cannot read.
std::string BoardSubtitle(std::string_view board) {
  constexpr const char* kModes[] = {"labelGameModeSurvival", "labelGameModeKillAll"};
  constexpr const char* kDifficulties[] = {"labelDifficultyEasy", "labelDifficultyNormal",
                                           "labelDifficultyHard"};
  int level = 0, difficulty = 0, mode = 0;
  char tail = 0;
  const std::string key(board);
  if (std::sscanf(key.c_str(), "%d,%d,%d%c", &level, &difficulty, &mode, &tail) != 3) return {};
  if (mode < 0 || mode > 1 || difficulty < 0 || difficulty > 2) return {};
  return LocalizedTextOrKey(kModes[mode]) + " \xC2\xB7 " +
         LocalizedTextOrKey(kDifficulties[difficulty]);
}

std::string DateOf(double seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  // tm_year counts from 1900 and tm_mon from 0, so 124, 0, 5 gives "2024-01-05".
  return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

void LeaderboardScreen::Reflect(TypeBuilder<LeaderboardScreen>& t) {
  t.Field("title", &LeaderboardScreen::title);
  t.Field("subtitle", &LeaderboardScreen::subtitle);
  t.Field("labels", &LeaderboardScreen::labels, "left column");
  t.Field("values", &LeaderboardScreen::values, "right column");
  t.Field("emptyNote", &LeaderboardScreen::emptyNote, "shown when there is nothing to list");
  t.Field("maxEntries", &LeaderboardScreen::maxEntries, "entries listed, > 0");
  t.Method("Close", &LeaderboardScreen::Close);
}

void LeaderboardScreen::ShowScores(std::string_view board) {
  ShowLabel(title.Get(), "labelLeaderboardTitle");
  SetText(subtitle, BoardSubtitle(board));
  ShowLabel(emptyNote.Get(), "labelLeaderboardEmpty");

  std::vector<store::ScoreRow> rows;
  // Without a save service the rows stay empty and the note appears. A negative maxEntries becomes
  // 0, as the cast would otherwise turn it into a huge count.
  if (store::SaveServices* save = store::SaveServices::Current())
    rows = save->scores().TopScores(
        board, maxEntries > 0 ? static_cast<std::size_t>(maxEntries) : std::size_t{0});
  std::string left, right;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Both columns break at the same index, which keeps a score beside its rank.
    if (i > 0) left += '\n', right += '\n';
    left += fmt::format("{}.  {}", i + 1, DateOf(rows[i].time));
    right += fmt::format("{}", rows[i].score);
  }
  SetText(labels, left);
  SetText(values, right);
  ShowList(rows.empty());
}

void LeaderboardScreen::ShowAchievements(const std::vector<Achievement>& achievements) {
  ShowLabel(title.Get(), "labelAchievementsTitle");
  SetText(subtitle, "");
  ShowLabel(emptyNote.Get(), "labelAchievementsEmpty");

  std::string left, right;
  for (std::size_t i = 0; i < achievements.size(); ++i) {
    const Achievement& a = achievements[i];
    if (i > 0) left += '\n', right += '\n';
    left += LocalizedTextOrKey("labelAchievement" + a.key);
    if (a.unlocked)
      right += LocalizedTextOrKey("labelAchievementUnlocked");
    else if (a.progress > 0)
      right += fmt::format("{}%", static_cast<int>(a.progress * 100.0f));
    else
      right += LocalizedTextOrKey("labelAchievementLocked");
  }
  SetText(labels, left);
  SetText(values, right);
  ShowList(achievements.empty());
}

void LeaderboardScreen::ShowList(bool empty) {
  if (Text* t = emptyNote.Get()) t->gameObject().SetActive(empty);
  if (Text* t = labels.Get()) t->gameObject().SetActive(!empty);
  if (Text* t = values.Get()) t->gameObject().SetActive(!empty);
}

void LeaderboardScreen::Close() {
  // Destroys the object that holds this component, so nothing here should use the screen after
  // this call.
  World::Current().Destroy(gameObject());
}

}  // namespace lc
