#pragma once
// A hash of the content folder (every file's path and bytes), so a recording can tell whether a
// replay runs on the content it was made with.
#include <filesystem>
#include <string>

namespace lc {

// Sixteen hex digits; the same for the same files whatever order the folder lists them in.
std::string ContentHash(const std::filesystem::path& contentDir);

}  // namespace lc
