// Text tables (CSV) as a translator's spreadsheet exports them.
#include <string_view>
#include <vector>

#include "engine/localization/text_table_csv.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<lc::localization::TableProblem> problems;
  const auto table = lc::localization::ParseTextTableCsv(
      std::string_view(reinterpret_cast<const char*>(data), size), problems);
  // Every problem names a line of the text.
  for (const auto& p : problems)
    if (p.line < 1 || p.message.empty()) __builtin_trap();
  (void)table;
  return 0;
}
