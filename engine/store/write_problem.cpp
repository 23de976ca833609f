#include "engine/store/write_problem.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace lc::store::detail {
namespace {

WriteProblemText Worded(std::string headline, std::string full) {
  return {std::move(headline), std::move(full)};
}

WriteProblemText PlainWords(const std::filesystem::path& file, const WriteFailure& f) {
  namespace fs = std::filesystem;
  const std::string name = file.string(), folder = file.parent_path().string();
  const int primary = f.sqliteCode & 0xff;
  std::error_code ec;
  if (fs::is_directory(file, ec))
    return Worded("the save file is a folder",
                  "the save file " + name + " is a folder, not a file");
  if (f.systemError == ENOSPC || primary == SQLITE_FULL)
    return Worded("the disk is full", "the disk is full (no room to write " + name + ")");
  if (f.systemError == EDQUOT)
    return Worded("the disk quota is used up", "the disk quota is used up (writing " + name + ")");
  if (f.systemError == EFBIG)
    return Worded("the file-size limit was reached",
                  "the save file " + name + " reached this session's file-size limit");
  if (f.systemError == EROFS)
    return Worded("the data folder is read-only",
                  "the data folder " + folder + " is on a read-only file system");
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return Worded(
        "the save file is locked by another program",
        "the save file " + name + " is locked by another program (or another copy of the game)");
  const bool denied = f.systemError == EACCES || f.systemError == EPERM ||
                      primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN ||
                      primary == SQLITE_PERM || primary == SQLITE_AUTH;
  if (denied) {
    if (fs::exists(folder, ec) && ::access(folder.c_str(), W_OK) != 0)
      return Worded("the data folder is read-only", "the data folder " + folder + " is read-only");
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)
      return Worded("the save file is read-only", "the save file " + name + " is read-only");
    if (primary == SQLITE_READONLY)
      return Worded("the save file cannot be written",
                    "the save file " + name + " cannot be written");
  }
  // SQLite does not always keep the errno of a short write; a file-size limit (ulimit -f) is the
  // usual cause when one is set.
  if (rlimit limit{}; primary == SQLITE_IOERR && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                      limit.rlim_cur != RLIM_INFINITY)
    return Worded("the file-size limit was reached",
                  fmt::format("the save file {} reached this session's file-size limit ({} bytes)",
                              name, static_cast<unsigned long long>(limit.rlim_cur)));
  if (primary == SQLITE_IOERR)
    return Worded("writing to the disk failed", "writing " + name + " failed at the disk");
  return Worded("the save database refused the write", {});
}

}  // namespace

WriteProblemText DescribeWriteFailure(const std::filesystem::path& file,
                                      const WriteFailure& failure) {
  WriteProblemText text = PlainWords(file, failure);
  std::string code = failure.sqliteMessage;
  if (failure.systemError != 0)
    code += fmt::format("{}{}", code.empty() ? "" : "; ",
                        std::generic_category().message(failure.systemError));
  if (text.full.empty())
    text.full = code.empty() ? text.headline : code;
  else if (!code.empty())
    text.full += " (" + code + ")";
  return text;
}

}  // namespace lc::store::detail
