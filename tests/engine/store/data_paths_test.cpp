/*
 * Checks how the data, state and cache folders are chosen from environment variables and an
 * optional override of the data folder. Each case supplies its own variables through a lookup
 * function, so the real environment of the process is not read by the test. A table covers the
 * usual combinations, and a separate test covers a missing or unusable HOME.
 */
#include "engine/store/data_paths.h"

#include <gtest/gtest.h>

#include <map>

namespace lc::store {
namespace {

struct PathsCase {
  std::string name;
  std::map<std::string, std::string> environment;
  std::optional<std::filesystem::path> dataDirOverride;
  std::filesystem::path data, state, cache;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const PathsCase& c, std::ostream* os) { *os << c.name; }
};

// The lookup holds a reference to the map, so the map must outlive it. An absent variable gives
// nullopt, while one set to nothing gives an empty string, which lets the cases tell the two
// apart.
EnvironmentLookup From(const std::map<std::string, std::string>& environment) {
  return [&environment](std::string_view name) -> std::optional<std::string> {
    auto it = environment.find(std::string(name));
    if (it == environment.end()) return std::nullopt;
    return it->second;
  };
}

class DataPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(DataPathsTest, FollowsXdgWithFallbacks) {
  const PathsCase& c = GetParam();
  DataPaths paths = DataPaths::FromEnvironment(From(c.environment), c.dataDirOverride);
  EXPECT_EQ(paths.data, c.data);
  EXPECT_EQ(paths.state, c.state);
  EXPECT_EQ(paths.cache, c.cache);
}

// The state folder ends in a slash on purpose: the result must still be /x/state/lastcall.
const std::map<std::string, std::string> kAllSet = {{"HOME", "/home/p"},
                                                    {"XDG_DATA_HOME", "/x/data"},
                                                    {"XDG_STATE_HOME", "/x/state/"},
                                                    {"XDG_CACHE_HOME", "/x/cache"}};

// Empty and relative variables fall back to the folders under HOME, and "~/.cache" counts as
// relative because the tilde is not expanded. An override is used as it stands, without "lastcall"
// added, and leaves state and cache alone; a relative one is joined to the current folder. The
// names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataPathsTest,
    ::testing::Values(
        PathsCase{"Unset",
                  {{"HOME", "/home/p"}},
                  {},
                  "/home/p/.local/share/lastcall",
                  "/home/p/.local/state/lastcall",
                  "/home/p/.cache/lastcall"},
        PathsCase{"Empty",
                  {{"HOME", "/home/p"},
                   {"XDG_DATA_HOME", ""},
                   {"XDG_STATE_HOME", ""},
                   {"XDG_CACHE_HOME", ""}},
                  {},
                  "/home/p/.local/share/lastcall",
                  "/home/p/.local/state/lastcall",
                  "/home/p/.cache/lastcall"},
        PathsCase{"Relative",
                  {{"HOME", "/home/p"},
                   {"XDG_DATA_HOME", "data"},
                   {"XDG_STATE_HOME", "./state"},
                   {"XDG_CACHE_HOME", "~/.cache"}},
                  {},
                  "/home/p/.local/share/lastcall",
                  "/home/p/.local/state/lastcall",
                  "/home/p/.cache/lastcall"},
        PathsCase{
            "Absolute", kAllSet, {}, "/x/data/lastcall", "/x/state/lastcall", "/x/cache/lastcall"},
        PathsCase{"Mixed",
                  {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "rel"}},
                  {},
                  "/x/data/lastcall",
                  "/home/p/.local/state/lastcall",
                  "/home/p/.cache/lastcall"},
        PathsCase{"OverrideReplacesDataOnly", kAllSet, "/games/saves", "/games/saves",
                  "/x/state/lastcall", "/x/cache/lastcall"},
        PathsCase{"RelativeOverrideIsAnchoredNow", kAllSet, "saves",
                  std::filesystem::current_path() / "saves", "/x/state/lastcall",
                  "/x/cache/lastcall"},
        PathsCase{"EmptyOverrideIsNoOverride", kAllSet, "", "/x/data/lastcall", "/x/state/lastcall",
                  "/x/cache/lastcall"}),
    [](const auto& info) { return info.param.name; });

TEST(DataPathsHomeTest, WithoutAUsableHomeTheDefaultsAreStillAbsolute) {
  // HOME is absent, empty, then relative. Only absoluteness and the last part of the data path are
  // checked, so the fallback folder itself is left open.
  for (const std::map<std::string, std::string>& environment :
       {std::map<std::string, std::string>{}, {{"HOME", ""}}, {{"HOME", "relative/home"}}}) {
    DataPaths paths = DataPaths::FromEnvironment(From(environment));
    EXPECT_TRUE(paths.data.is_absolute()) << paths.data;
    EXPECT_TRUE(paths.state.is_absolute()) << paths.state;
    EXPECT_TRUE(paths.cache.is_absolute()) << paths.cache;
    EXPECT_EQ(paths.data.filename(), "lastcall");
  }
}

}  // namespace
}  // namespace lc::store
