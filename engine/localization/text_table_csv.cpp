#include "engine/localization/text_table_csv.h"

#include <fmt/format.h>

namespace lc::localization {
namespace {

struct Record {
  std::vector<std::string> fields;
  int line = 0;
};

class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // spreadsheet exports start with a BOM
  }

  bool AtEnd() const { return pos_ >= text_.size(); }

  // False with `error` set when the record does not parse; the reader then stands at the line
  // after the record's first line, so one broken quote costs one row, not the rest of the file.
  bool Next(Record& record, std::string& error) {
    const std::size_t startPos = pos_;
    const int startLine = line_;
    record.line = line_;
    record.fields.assign(1, std::string());
    if (Read(record, error)) return true;
    pos_ = startPos;
    line_ = startLine;
    SkipLine();
    return false;
  }

 private:
  bool Read(Record& record, std::string& error) {
    bool inQuotes = false;
    bool fieldStart = true;
    bool afterClosingQuote = false;
    int quoteLine = 0;  // where the last quoted field opened
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      std::string& field = record.fields.back();
      if (inQuotes) {
        if (c == '"') {
          if (Peek(1) == '"') {
            field += '"';
            pos_ += 2;
          } else {
            inQuotes = false;
            afterClosingQuote = true;
            ++pos_;
          }
          continue;
        }
        if (c == '\r' && Peek(1) == '\n') ++pos_;  // keep one kind of line break in texts
        if (c == '\n' || c == '\r') {
          field += '\n';
          ++line_;
        } else {
          field += c;
        }
        ++pos_;
        continue;
      }
      if (c == ',') {
        record.fields.emplace_back();
        fieldStart = true;
        afterClosingQuote = false;
        ++pos_;
        continue;
      }
      if (c == '\n' || c == '\r') {
        SkipLine();
        return true;
      }
      if (afterClosingQuote) {
        // Text after a quote that closed lines later: the quote was most likely never closed,
        // and this is the opening quote of a later row.
        error = quoteLine != line_
                    ? fmt::format("unterminated quote in field {} (it runs on to line {})",
                                  record.fields.size(), line_)
                    : fmt::format("unexpected '{}' after the closing quote of field {}", c,
                                  record.fields.size());
        return false;
      }
      if (c == '"' && fieldStart) {
        inQuotes = true;
        quoteLine = line_;
      } else {
        field += c;  // a quote inside an unquoted field is taken as it stands
      }
      fieldStart = false;
      ++pos_;
    }
    if (inQuotes) {
      error = fmt::format("unterminated quote in field {}", record.fields.size());
      return false;
    }
    return true;
  }

  char Peek(std::size_t ahead) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }

  // Moves past the next line break (CR LF, LF or CR).
  void SkipLine() {
    while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    if (pos_ < text_.size()) {
      if (text_[pos_] == '\r' && Peek(1) == '\n') ++pos_;
      ++pos_;
      ++line_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

bool IsBlank(const Record& r) {
  return r.fields.size() == 1 && r.fields[0].empty();
}

}  // namespace

TextTable ParseTextTableCsv(std::string_view text, std::vector<TableProblem>& problems) {
  TextTable table;
  std::map<std::string, int, std::less<>> firstLine;
  CsvReader reader(text);
  Record record;
  std::string error;
  bool headerRead = false;
  bool anyRow = false;  // a row after the header, parsed or not
  while (!reader.AtEnd()) {
    error.clear();
    const bool ok = reader.Next(record, error);
    if (!ok) problems.push_back({record.line, error + "; the row is skipped"});
    if (!headerRead) {  // the header is the first row, whether or not it parses
      headerRead = !IsBlank(record) || !ok;
      continue;
    }
    if (ok && IsBlank(record)) continue;
    anyRow = true;
    if (!ok) continue;
    const std::string& key = record.fields[0];
    if (key.empty()) {
      problems.push_back({record.line, "the row has no key in its first column; it is skipped"});
      continue;
    }
    std::string value;
    bool found = false;
    for (std::size_t i = 1; i < record.fields.size() && !found; ++i) {
      if (!record.fields[i].empty()) {
        value = std::move(record.fields[i]);
        found = true;
      }
    }
    if (!found) problems.push_back({record.line, fmt::format("key '{}' has no text", key)});
    if (auto [it, fresh] = firstLine.try_emplace(key, record.line); !fresh) {
      problems.push_back({record.line, fmt::format("key '{}' is also on line {}; this row's text "
                                                   "is used",
                                                   key, it->second)});
    }
    table.insert_or_assign(key, std::move(value));
  }
  // An empty table is most often a file cut short or exported from the wrong sheet: every text
  // would read as a missing key, so it is said rather than taken quietly.
  if (!headerRead)
    problems.push_back({1, "the table is empty: no header row and no texts"});
  else if (!anyRow)
    problems.push_back({1, "the table has only its header row and no texts"});
  return table;
}

}  // namespace lc::localization
