/*
 * Works out the folders for the game's data, state and cache from the XDG variables, falling back
 * to the usual places under the home folder. Variables are read through a lookup function, so a
 * caller can supply values other than the process environment.
 */
#include "engine/store/data_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace lc::store {
namespace {

constexpr const char* kAppFolder = "lastcall";

std::optional<std::filesystem::path> AbsoluteFrom(const EnvironmentLookup& lookup,
                                                  std::string_view name) {
  std::optional<std::string> value = lookup(name);
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path p(*value);
  // A relative XDG value is invalid by the standard: it would move with the working folder.
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::filesystem::path HomeFolder(const EnvironmentLookup& lookup) {
  if (auto home = AbsoluteFrom(lookup, "HOME")) return *home;
  // Services and some launchers start us without HOME; the account database still knows it.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit, hence the fixed size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing account also returns 0, but leaves `found` null. pw_dir points into `buffer`, and
  // the returned path copies it.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return found->pw_dir;
  std::error_code ec;
  return std::filesystem::current_path(ec);
}

}  // namespace

DataPaths DataPaths::FromEnvironment(const std::optional<std::filesystem::path>& dataDirOverride) {
  return FromEnvironment(
      [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
      },
      dataDirOverride);
}

DataPaths DataPaths::FromEnvironment(const EnvironmentLookup& lookup,
                                     const std::optional<std::filesystem::path>& dataDirOverride) {
  const std::filesystem::path home = HomeFolder(lookup);
  auto folder = [&](std::string_view variable, const std::filesystem::path& fallback) {
    // XDG_DATA_HOME=/data gives /data/lastcall; unset, with home /home/user, it gives
    // /home/user/.local/share/lastcall.
    return AbsoluteFrom(lookup, variable).value_or(home / fallback) / kAppFolder;
  };
  DataPaths paths;
  paths.data = folder("XDG_DATA_HOME", ".local/share");
  paths.state = folder("XDG_STATE_HOME", ".local/state");
  paths.cache = folder("XDG_CACHE_HOME", ".cache");
  // The override replaces only the data folder and gets no app folder appended.
  if (dataDirOverride && !dataDirOverride->empty()) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(*dataDirOverride, ec);
    paths.data = ec ? *dataDirOverride : absolute;
  }
  return paths;
}

}  // namespace lc::store
