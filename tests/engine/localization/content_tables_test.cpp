// The game's own tables, as shipped in content/Localization.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/localization/text_table_csv.h"

namespace lc::localization {
namespace {

// Points into the source tree, not at a fixture, so an edit to a shipped table can fail this test.
const std::filesystem::path kTables = std::filesystem::path(LC_SOURCE_DIR) / "content/Localization";

// Each parse problem becomes a failure with its file and line, but a non-fatal one, so all
// problems are listed in one run and the table is still returned. Binary mode hands the parser the
// line endings as they are in the file.
TextTable ReadShipped(const char* language) {
  std::ifstream in(kTables / (std::string(language) + ".csv"), std::ios::binary);
  EXPECT_TRUE(in.is_open()) << language;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<TableProblem> problems;
  TextTable table = ParseTextTableCsv(text, problems);
  for (const auto& p : problems)
    ADD_FAILURE() << language << ".csv:" << p.line << ": " << p.message;
  return table;
}

std::vector<std::string> Keys(const TextTable& table) {
  std::vector<std::string> keys;
  for (const auto& [key, text] : table) keys.push_back(key);
  return keys;
}

TEST(ContentTablesTest, EnglishAndPortugueseHoldTheSameKeysAndEveryKeyTheCodeAsksFor) {
  const TextTable english = ReadShipped("English");
  const TextTable portuguese = ReadShipped("Portuguese");
  // A key missing from either table fails here, but one missing from both would pass, which is why
  // the keys below are listed by hand. A newly used key needs a line there to be covered.
  EXPECT_EQ(Keys(english), Keys(portuguese));

  const char* asked[] = {
      "labelDifficultyEasy",
      "labelDifficultyNormal",
      "labelDifficultyHard",
      "labelGameModeSurvival",
      "labelGameModeKillAll",
      "labelGameModeSurvivalObjective",
      "labelGameModeKillAllObjective",
      "labelGameOverTitle",
      "labelGameOverMessage",
      "labelVictoryTitle",
      "labelDefaultWinSubmessage",
      "labelUsingWeapon",
      "labelTutorial",
      "labelLoadingTutorialMode",
      "labelLoadingObjectiveTutorial",
      "labelLockedLevel",
      "labelEnabled",
      "labelDisabled",
      "labelOrientationLandscape",
      "labelOrientationPortrait",
      "localization1",
      "localization2",
      "localization3",
  };
  for (const TextTable* table : {&english, &portuguese})
    for (const char* key : asked) EXPECT_TRUE(table->contains(key)) << key;
  // The checks above only prove that a key is present; a row with no text would still pass them.
  for (const auto& [key, text] : portuguese) EXPECT_FALSE(text.empty()) << key;
  for (const auto& [key, text] : english) EXPECT_FALSE(text.empty()) << key;
}

}  // namespace
}  // namespace lc::localization
