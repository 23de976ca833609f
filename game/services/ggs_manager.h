#pragma once
// The game services, locally: sign-in to a local profile, leaderboards and achievements kept in
// the save database, and the in-game screens that list them. One leaderboard per level,
// difficulty and mode, keyed "{level},{difficulty},{mode}" from the stored selection
// ("GameLevelSelected", "GameDifficulty", "GameMode", each 0 when absent). The service
// identifiers of the boards and achievements are configuration values (content/config/
// services.json: "leaderboard:<key>", "achievement:<key>"), kept for an online back end.
//
// A score is stored under its selection key even when that key has no configured identifier:
// it is logged, never lost.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "game/core/mono_singleton.h"

namespace lc {

template <class T>
class TypeBuilder;
class LeaderboardScreen;

class GGSManager : public MonoSingleton<GGSManager> {
 public:
  using SignInCallback = std::function<void(bool success)>;

  // Makes the local profile the game-services back end; the leaderboard screen's default board
  // becomes the one of key "0,0,0".
  void InitGGS();
  // Signs the player in unless already signed in, logging the outcome.
  void AuthenticateGGS();
  bool IsSignedIn() const { return signedIn_; }
  // Signs in to the local profile, which lives in the save database: without one open there is
  // no profile and the sign-in fails. `callback` hears the outcome at once.
  void SignIn(const SignInCallback& callback);

  // The stored selection's key, e.g. "0,1,1" for level 0, normal, kill all.
  static std::string SelectionKey();
  // The service identifier of the current selection's leaderboard; empty when not configured.
  std::string GetLeaderboardName() const;
  // The identifier configured for a leaderboard or achievement key; empty when none.
  std::string LeaderboardId(std::string_view key) const;
  std::string AchievementId(std::string_view key) const;
  const std::string& defaultLeaderboard() const { return defaultLeaderboard_; }

  // Stores `score` on the current selection's leaderboard. As with an online service, no
  // sign-in is asked for here.
  void ReportScore(std::int64_t score);
  // Opens the leaderboard screen of the current selection (top stored scores, highest first).
  // Null when the screen cannot be built (logged).
  LeaderboardScreen* ShowLeaderboardUI();
  // Reports `achId` (an achievement identifier) fully unlocked, once per run and only while
  // signed in.
  void UnlockAchievement(std::string_view achId);
  // Opens the achievements screen.
  LeaderboardScreen* ShowAchievementsUI();

  // Reads the identifier tables from configuration.
  void Awake() override;

  static void Reflect(TypeBuilder<GGSManager>& t);

 private:
  LeaderboardScreen* OpenScreen();
  // The screens as bindable methods (buttons, the automation driver).
  void OpenLeaderboard() { ShowLeaderboardUI(); }
  void OpenAchievements() { ShowAchievementsUI(); }

  std::map<std::string, bool, std::less<>> mUnlockedAchievements;
  std::map<std::string, std::string, std::less<>> leaderboardHashes;  // key -> identifier
  std::map<std::string, std::string, std::less<>> achievementHashes;  // key -> identifier
  std::string defaultLeaderboard_;
  bool signedIn_ = false;
  Ref<LeaderboardScreen> screen_;
};

}  // namespace lc
