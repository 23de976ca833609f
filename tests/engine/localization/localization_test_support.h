/*
 * Gives a test its own directory on disk and a view of the log lines written while it runs. The
 * folder lives exactly as long as its object: the constructor makes it and the destructor deletes
 * it, so whatever reads from it should go first. The log watch stores only a start index and reads
 * the log again on each query.
 */
#pragma once
// A throwaway content folder (and save folder) per test, and a look at what the engine log said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace lc::testing {

class TempFolder {
 public:
  TempFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("lc-l10n-") + test->test_suite_name() + "-" + test->name();
    // Names of parameterised tests contain slashes, which would turn the one folder name into
    // nested directories.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "Localization");
  }
  ~TempFolder() {
    // With an error_code a failed removal does not throw; an exception leaving the destructor
    // would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Write(const std::filesystem::path& relative, std::string_view bytes) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  std::filesystem::path path_;
};

// The engine log's lines from its construction on.
class LogWatch {
 public:
  LogWatch() : since_(log::NextIndex()) {}
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& line : log::Since(since_)) out.push_back(line.text);
    return out;
  }
  bool Saw(std::string_view fragment) const {
    for (const auto& line : log::Since(since_))
      if (line.text.find(fragment) != std::string::npos) return true;
    return false;
  }

 private:
  std::uint64_t since_;
};

}  // namespace lc::testing
