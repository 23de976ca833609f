#include "engine/localization/text_table_csv.h"

#include <gtest/gtest.h>

namespace lc::localization {
namespace {

// The text is the first non-empty field after the key, so "plain,,Hello" gives Hello. A byte order
// mark and blank lines are skipped, a line break inside quotes becomes a plain \n, and a quote in
// the middle of an unquoted field is an ordinary character.
TEST(TextTableCsvTest, ReadsQuotedFieldsAndTheFirstNonEmptyTextColumn) {
  const std::string csv =
      "\xEF\xBB\xBF"
      "Key,Notes,Text\r\n"
      "plain,,Hello\r\n"
      "comma,\"Play, then win\"\r\n"
      "quotes,\"He said \"\"run\"\"\"\n"
      "multiline,\"line one\r\nline two\nline three\"\n"
      "\n"
      "\"quoted key\",,,last column\n"
      "noText,,\n"
      "unicode,Português — ação\n"
      "midQuote,5\" barrel\n"
      "trailing,end";
  std::vector<TableProblem> problems;
  const TextTable table = ParseTextTableCsv(csv, problems);

  const TextTable expected{
      {"plain", "Hello"},
      {"comma", "Play, then win"},
      {"quotes", "He said \"run\""},
      {"multiline", "line one\nline two\nline three"},
      {"quoted key", "last column"},
      {"noText", ""},
      {"unicode", "Português — ação"},
      {"midQuote", "5\" barrel"},
      {"trailing", "end"},
  };
  EXPECT_EQ(table, expected);
  ASSERT_EQ(problems.size(), 1u);  // only the key without a text
  EXPECT_EQ(problems[0].line, 10);
  EXPECT_NE(problems[0].message.find("noText"), std::string::npos);
}

TEST(TextTableCsvTest, BrokenRowsAreReportedWithTheirLineAndSkipped) {
  const std::string csv =
      "Key,Text\n"
      "before,ok\n"
      "open,\"never closed\n"            // line 3: the quote would swallow everything below
      "after,\"still, read\"\n"          // line 4
      "junk,\"closed\"then more\n"       // line 5: text after a closing quote
      ",orphan text\n"                   // line 6: no key
      "dup,first\n"                      // line 7
      "dup,second\n"                     // line 8
      "last,\"unterminated at the end";  // line 9
  std::vector<TableProblem> problems;
  const TextTable table = ParseTextTableCsv(csv, problems);

  // A repeated key is reported but not dropped: the later text wins, so dup ends as "second".
  EXPECT_EQ(table, (TextTable{{"before", "ok"}, {"after", "still, read"}, {"dup", "second"}}));
  std::vector<int> lines;
  for (const auto& p : problems) lines.push_back(p.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 5, 6, 8, 9}));
  EXPECT_NE(problems[0].message.find("unterminated quote"), std::string::npos);
  EXPECT_NE(problems[1].message.find("after the closing quote"), std::string::npos);
  EXPECT_NE(problems[3].message.find("line 7"), std::string::npos);
}

TEST(TextTableCsvTest, AnEmptyOrHeaderOnlyTableSaysSo) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "the table is empty"},
      {"\xEF\xBB\xBF\r\n\n", "the table is empty"},
      {"labelTitle,Title", "only its header row"},  // the header is never a key
      {"key,English\n\n\r\n", "only its header row"},
  };
  for (const auto& [csv, expected] : cases) {
    std::vector<TableProblem> problems;
    EXPECT_TRUE(ParseTextTableCsv(csv, problems).empty()) << csv;
    ASSERT_EQ(problems.size(), 1u) << csv;
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_NE(problems[0].message.find(expected), std::string::npos) << problems[0].message;
  }
  std::vector<TableProblem> problems;
  ParseTextTableCsv("key,English\n\"broken,x\n", problems);
  ASSERT_EQ(problems.size(), 1u) << "a broken row is a row: not also called header-only";
}

}  // namespace
}  // namespace lc::localization
