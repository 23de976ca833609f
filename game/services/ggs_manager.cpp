#include "game/services/ggs_manager.h"

#include <chrono>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/instantiate.h"
#include "engine/data/prefab.h"
#include "engine/platform/platform_services.h"
#include "engine/store/save_services.h"
#include "game/services/leaderboard_screen.h"

namespace lc {
namespace {

// Levels with boards: index 0 and the nightclub's entry 1 (the match setup starts on entry 1).
constexpr int kLevels = 2;
constexpr int kDifficulties = 3;
constexpr int kModes = 2;  // survival and kill all; the tutorial has no board
constexpr const char* kAchievementKeys[] = {"0"};
constexpr const char* kScreenPrefab = "LeaderboardScreen";

// Without platform services each value reads as empty, which Awake treats as not configured.
std::string ConfigValue(std::string_view key) {
  const platform::PlatformServices* services = platform::PlatformServices::Current();
  return services ? services->ConfigValue(key) : std::string();
}

// Seconds on the system clock rather than game time, so that scores from different runs can be put
// in order of date.
double WallClockSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A missing key gives an empty string, which callers read as not configured. The maps compare with
// std::less<>, so a string_view is looked up without building a string.
template <class Map>
std::string Lookup(const Map& map, std::string_view key) {
  const auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

}  // namespace

// The two Show names are bound to the private void wrappers, which drop the screen pointer that
// the public methods return.
void GGSManager::Reflect(TypeBuilder<GGSManager>& t) {
  t.Method("InitGGS", &GGSManager::InitGGS);
  t.Method("AuthenticateGGS", &GGSManager::AuthenticateGGS);
  t.Method("ReportScore", &GGSManager::ReportScore);
  t.Method("ShowLeaderboardUI", &GGSManager::OpenLeaderboard);
  t.Method("ShowAchievementsUI", &GGSManager::OpenAchievements);
}

void GGSManager::Awake() {
  // Two levels, three difficulties and two modes make twelve keys, from "0,0,0" to "1,2,1". A key
  // without an identifier is left out of the table, so later lookups of it come back empty.
  for (int level = 0; level < kLevels; ++level)
    for (int difficulty = 0; difficulty < kDifficulties; ++difficulty)
      for (int mode = 0; mode < kModes; ++mode) {
        const std::string key = fmt::format("{},{},{}", level, difficulty, mode);
        std::string id = ConfigValue("leaderboard:" + key);
        if (id.empty())
          log::Warn("GGSManager: no leaderboard identifier configured for \"{}\"", key);
        else
          leaderboardHashes.emplace(key, std::move(id));
      }
  for (const char* key : kAchievementKeys) {
    std::string id = ConfigValue(std::string("achievement:") + key);
    if (id.empty())
      log::Warn("GGSManager: no achievement identifier configured for \"{}\"", key);
    else
      achievementHashes.emplace(key, std::move(id));
  }
}

// Has to run after Awake has filled the table; before that the default identifier would be empty.
void GGSManager::InitGGS() {
  defaultLeaderboard_ = LeaderboardId("0,0,0");
  log::Debug("GGSManager: local game services active, default leaderboard \"{}\"",
             defaultLeaderboard_);
}

void GGSManager::AuthenticateGGS() {
  if (signedIn_) return;
  // One callback for every sign-in, as a plug-in keeps it.
  static const SignInCallback report = [](bool success) {
    if (success)
      log::Info("Authentication successful");
    else
      log::Info("Authentication failed");
  };
  SignIn(report);
}

void GGSManager::SignIn(const SignInCallback& callback) {
  signedIn_ = store::SaveServices::Current() != nullptr;
  if (callback) callback(signedIn_);
}

// The order of level, difficulty and mode must match the keys built in Awake, or no identifier
// would be found. A stored level 1, difficulty 2 and mode 0 give "1,2,0".
std::string GGSManager::SelectionKey() {
  return fmt::format("{},{},{}", store::StoredInt("GameLevelSelected"),
                     store::StoredInt("GameDifficulty"), store::StoredInt("GameMode"));
}

std::string GGSManager::GetLeaderboardName() const {
  return LeaderboardId(SelectionKey());
}

std::string GGSManager::LeaderboardId(std::string_view key) const {
  return Lookup(leaderboardHashes, key);
}

std::string GGSManager::AchievementId(std::string_view key) const {
  return Lookup(achievementHashes, key);
}

void GGSManager::ReportScore(std::int64_t score) {
  const std::string board = SelectionKey();
  if (LeaderboardId(board).empty())
    log::Warn("GGSManager: leaderboard \"{}\" has no configured identifier; stored locally only",
              board);
  store::SaveServices* save = store::SaveServices::Current();
  const bool reported = save && save->scores().ReportScore(board, score, WallClockSeconds());
  // The scores live in the save database; no online service takes them.
  if (reported)
    log::Info("GGSManager: score {} kept on the local leaderboard \"{}\"", score, board);
  else
    log::Warn("GGSManager: score {} could not be kept on the local leaderboard \"{}\"", score,
              board);
}

void GGSManager::UnlockAchievement(std::string_view achId) {
  // The record of unlocked achievements is held in memory only, so a repeat in the same run stops
  // here, while a new run writes the progress again.
  if (!signedIn_ || mUnlockedAchievements.contains(achId)) return;
  if (store::SaveServices* save = store::SaveServices::Current())
    save->scores().SetProgress(achId, 1.0f);
  mUnlockedAchievements.emplace(std::string(achId), true);
}

LeaderboardScreen* GGSManager::ShowLeaderboardUI() {
  LeaderboardScreen* screen = OpenScreen();
  if (screen) screen->ShowScores(SelectionKey());
  return screen;
}

LeaderboardScreen* GGSManager::ShowAchievementsUI() {
  LeaderboardScreen* screen = OpenScreen();
  if (!screen) return nullptr;
  std::vector<LeaderboardScreen::Achievement> list;
  store::SaveServices* save = store::SaveServices::Current();
  for (const char* key : kAchievementKeys) {
    LeaderboardScreen::Achievement a;
    a.key = key;
    const std::string id = AchievementId(key);
    // An achievement without an identifier, or with no save store to ask, is still listed, with
    // the default state of its entry.
    if (save && !id.empty()) {
      a.unlocked = save->scores().IsUnlocked(id);
      a.progress = save->scores().Progress(id);
    }
    list.push_back(std::move(a));
  }
  screen->ShowAchievements(list);
  return screen;
}

LeaderboardScreen* GGSManager::OpenScreen() {
  // One screen at a time: opening another replaces it.
  if (LeaderboardScreen* open = screen_.Get()) open->Close();
  std::string error;
  const auto asset = data::Content::Current().Load(data::Prefab::kAssetKind, kScreenPrefab, error);
  // The cast gives null both for a failed load and for an asset of another type, so one check
  // covers the two.
  const auto prefab = std::dynamic_pointer_cast<const data::Prefab>(asset);
  if (!prefab) {
    log::Error("GGSManager: cannot open the leaderboard screen: {}", error);
    return nullptr;
  }
  GameObject* root = data::Instantiate(*prefab);
  LeaderboardScreen* screen = root ? root->GetComponent<LeaderboardScreen>() : nullptr;
  // The objects are already in the world at this point, so a root without the screen component has
  // to be destroyed or it would stay there with nothing to close it.
  if (root && !screen) {
    log::Error("GGSManager: the prefab {} has no LeaderboardScreen on its root", prefab->file());
    World::Current().Destroy(*root);
  }
  // After a prefab without the component this stores null, so the next opening has no screen to
  // close.
  screen_.Set(screen);
  return screen;
}

}  // namespace lc
