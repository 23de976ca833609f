#include "app/content_hash.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace lc {
namespace {

// 64-bit FNV-1a: no cryptography wanted, only a change noticed.
struct Fnv {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void Add(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(data[i]);
      h *= 0x100000001b3ull;
    }
  }
};

}  // namespace

std::string ContentHash(const std::filesystem::path& contentDir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec))
      files.push_back(it->path().lexically_relative(contentDir).generic_string());
  std::sort(files.begin(), files.end());
  Fnv hash;
  std::vector<char> buffer(1 << 16);
  for (const std::string& name : files) {
    hash.Add(name.c_str(), name.size() + 1);  // the terminator keeps "ab"+"c" apart from "a"+"bc"
    std::ifstream in(contentDir / name, std::ios::binary);
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      hash.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
  }
  return fmt::format("{:016x}", hash.h);
}

}  // namespace lc
