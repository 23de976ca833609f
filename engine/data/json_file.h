#pragma once
// Reading JSON data files with errors that say where: "file:line:column: what" (see
// engine/core/json_text.h for the limits).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace lc::data {

// False with `error` set when the file cannot be read or does not parse.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
bool ParseJsonText(const std::string& text, const std::string& fileName, nlohmann::json& out,
                   std::string& error);

}  // namespace lc::data
