/*
 * Gives the store tests one way to open a save and to compare files byte for byte. Declare the
 * TempDir before the database, so that the database closes first.
 */
#pragma once
// A fresh folder per test, and small file helpers for the store tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/store/save_database.h"

#include "tests/support/test_folder.h"

namespace lc::store::testing {

class TempDir : public lc::test::TestFolder {
 public:
  TempDir() : TestFolder("lc-store") {}
  std::filesystem::path SaveFile() const { return path() / "save.db"; }
};

// Treats a recovery as a failure, so tests that expect one call Open directly. The result is null
// when opening failed, and callers must check it.
inline std::unique_ptr<SaveDatabase> OpenDatabase(const std::filesystem::path& dir) {
  SaveDatabase::OpenResult result = SaveDatabase::Open(dir);
  EXPECT_TRUE(result) << result.error;
  EXPECT_FALSE(result.recovered) << "unexpected recovery: " << result.recovered->reason;
  return std::move(result.database);
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing file reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace lc::store::testing
