#pragma once
// Where the game keeps its files, following the XDG base directories as they are at run time.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lc::store {

// Reads one environment variable; nullopt when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

struct DataPaths {
  std::filesystem::path data;   // save.db and recorded replays
  std::filesystem::path state;  // the log
  std::filesystem::path cache;  // baked navmesh, shader binaries: safe to delete

  // Each folder is $XDG_*_HOME/lastcall; an unset, empty or relative value falls back to the
  // default under $HOME (~/.local/share, ~/.local/state, ~/.cache). `dataDirOverride`
  // (`--data-dir`) replaces `data` only; a relative override is taken from the current folder.
  // Nothing is created here.
  static DataPaths FromEnvironment(
      const std::optional<std::filesystem::path>& dataDirOverride = {});
  static DataPaths FromEnvironment(
      const EnvironmentLookup& lookup,
      const std::optional<std::filesystem::path>& dataDirOverride = {});
};

}  // namespace lc::store
