#include "engine/core/json_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

namespace lc {
namespace {

// The first bracket that opens a level beyond `maxDepth`, outside strings; npos when none.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The library's message without its "[json.exception.parse_error.101] parse error at line L,
// column C: " prefix: the position is given our own way.
std::string PlainMessage(const std::string& what) {
  std::string message = what;
  if (auto p = message.find("] "); p != std::string::npos) message = message.substr(p + 2);
  if (auto p = message.find(": syntax error"); p != std::string::npos)
    message = message.substr(p + 2);
  return message;
}

}  // namespace

std::string DescribeProblem(std::string_view name, const TextProblem& problem) {
  if (problem.line == 0) return fmt::format("{}: {}", name, problem.message);
  return fmt::format("{}:{}:{}: {}", name, problem.line, problem.column, problem.message);
}

void LineAndColumn(std::string_view text, std::size_t byte, std::size_t& line,
                   std::size_t& column) {
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

bool ParseJson(std::string_view text, nlohmann::json& out, TextProblem& problem, int maxDepth) {
  auto failAt = [&](std::size_t byte, std::string message) {
    LineAndColumn(text, byte, problem.line, problem.column);
    problem.message = std::move(message);
    return false;
  };
  if (const std::size_t deep = TooDeepAt(text, maxDepth); deep != std::string_view::npos)
    return failAt(deep, fmt::format("nested deeper than {} levels", maxDepth));
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    return failAt(e.byte == 0 ? 0 : e.byte - 1, PlainMessage(e.what()));
  } catch (const nlohmann::json::out_of_range& e) {
    // The one range error of parsing: a number a double cannot hold ("number overflow parsing
    // '1e999'"). The library gives no offset; the token it quotes finds the place.
    const std::string what = e.what();
    const auto open = what.find('\''), close = what.rfind('\'');
    if (open != std::string::npos && close > open) {
      const std::string token = what.substr(open + 1, close - open - 1);
      const std::size_t at = text.find(token);
      return failAt(at == std::string_view::npos ? 0 : at,
                    fmt::format("the number {} is beyond the range of a double", token));
    }
    return failAt(0, PlainMessage(what));
  } catch (const nlohmann::json::exception& e) {
    return failAt(0, PlainMessage(e.what()));
  }
}

bool ReadDataFile(const std::filesystem::path& file, std::string& text, std::string& error,
                  std::uintmax_t maxBytes) {
  namespace fs = std::filesystem;
  const std::string name = file.string();
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return error = name + ": does not exist", false;
  if (ec) return error = fmt::format("{}: cannot be read: {}", name, ec.message()), false;
  if (status.type() == fs::file_type::directory)
    return error = name + ": is a folder, not a file", false;
  if (status.type() != fs::file_type::regular)
    return error = name + ": is not a regular file", false;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return error = fmt::format("{}: cannot be read: {}", name, ec.message()), false;
  if (size > maxBytes)
    return error = fmt::format("{}: is too large ({} bytes; at most {})", name, size, maxBytes),
           false;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return error = fmt::format("{}: cannot be opened: {}", name, std::strerror(errno)), false;
  text.assign(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size) && !in.eof())
    return error = name + ": reading failed", false;
  text.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

bool ReadJsonDataFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!ReadDataFile(file, text, error)) return false;
  TextProblem problem;
  if (ParseJson(text, out, problem)) return true;
  error = DescribeProblem(file.string(), problem);
  return false;
}

}  // namespace lc
