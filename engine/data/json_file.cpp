#include "engine/data/json_file.h"

#include "engine/core/json_text.h"

namespace lc::data {

bool ParseJsonText(const std::string& text, const std::string& fileName, nlohmann::json& out,
                   std::string& error) {
  TextProblem problem;
  if (ParseJson(text, out, problem)) return true;
  error = DescribeProblem(fileName, problem);
  return false;
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  return ReadJsonDataFile(file, out, error);
}

}  // namespace lc::data
