#pragma once
// Reading JSON from data files and command lines without letting the text crash the game: a
// nesting depth cap (the parsed tree and everything that walks it recurse), numbers beyond a
// double's range refused rather than thrown, and files that are folders, devices or far too
// large refused before they are read. Every failure says where: "file:line:column: what".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lc {

// Far beyond anything our data nests (a scene's object tree is two levels per generation).
inline constexpr int kMaxJsonDepth = 128;
// The largest data file read whole into memory.
inline constexpr std::uintmax_t kMaxDataFileBytes = 64u << 20;

struct TextProblem {
  std::size_t line = 0;    // 1-based; 0 when the problem is the whole file
  std::size_t column = 0;  // 1-based
  std::string message;
};

// "name:line:column: message", or "name: message" for a problem of the whole file.
std::string DescribeProblem(std::string_view name, const TextProblem& problem);

// The line and column of a byte offset.
void LineAndColumn(std::string_view text, std::size_t byte, std::size_t& line, std::size_t& column);

// False with `problem` set when the text is not one JSON value or breaks the limits above.
bool ParseJson(std::string_view text, nlohmann::json& out, TextProblem& problem,
               int maxDepth = kMaxJsonDepth);

// The whole of a regular file of at most `maxBytes`. The error names the file and says what it
// is when it is not a readable file ("is a folder", "does not exist", ...).
bool ReadDataFile(const std::filesystem::path& file, std::string& text, std::string& error,
                  std::uintmax_t maxBytes = kMaxDataFileBytes);

// ReadDataFile, then ParseJson, with one "file[:line:column]: what" error.
bool ReadJsonDataFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

}  // namespace lc
