#pragma once
// Localization tables as comma-separated text (RFC 4180): fields may be quoted, a quoted field
// may hold commas, line breaks and doubled quotes. The first row is a header; every further row
// is a key in its first column and the key's text in the next non-empty column, so translators
// can keep notes or an empty column between the key and the text.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lc::localization {

using TextTable = std::map<std::string, std::string, std::less<>>;

struct TableProblem {
  int line = 0;  // 1-based line of the file where the row starts
  std::string message;
};

// Reads every row that parses; a row that does not (an unterminated quote, text after a closing
// quote) is left out and named in `problems`, and reading goes on with the next line.
TextTable ParseTextTableCsv(std::string_view text, std::vector<TableProblem>& problems);

}  // namespace lc::localization
