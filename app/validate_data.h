#pragma once
// `lastcall --validate-data`: checks every file of a content folder as the game would read it,
// without starting a match, and prints one line per problem on `out`:
//   file:line:column: path: message
// (the path is an object path and "Type.field", a key of the file, or "(file)" for the whole
// file). Returns the exit status: 0 when nothing is wrong, 1 otherwise.
#include <filesystem>
#include <ostream>

namespace lc {

int ValidateData(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace lc
