#include "engine/data/json_file.h"

#include <fstream>
#include <sstream>

namespace lc::data {
namespace {

// nlohmann reports a byte offset; designers want a line and a column.
std::string Where(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace

bool ParseJsonText(const std::string& text, const std::string& fileName, nlohmann::json& out,
                   std::string& error) {
  try {
    out = nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // Keep only the part after "parse error at line L, column C: ".
    if (auto p = what.find(": syntax error"); p != std::string::npos) what = what.substr(p + 2);
    error = fileName + ":" + Where(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + what;
    return false;
  }
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ParseJsonText(ss.str(), file.string(), out, error);
}

}  // namespace lc::data
