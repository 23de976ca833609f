#pragma once
// The in-game screen of the local game services, built from content/prefabs/LeaderboardScreen.
// json: a title, a subtitle, two columns and a close button over a dimmed backdrop. It lists
// either the top stored scores of one leaderboard, highest first (rank and date on the left,
// the score on the right), or the achievements with their state.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class Text;

class LeaderboardScreen : public Behaviour {
 public:
  struct Achievement {
    std::string key;  // its label is "labelAchievement" + key
    bool unlocked = false;
    float progress = 0;  // 0..1
  };

  // ---- the prefab's parts
  Ref<Text> title;
  Ref<Text> subtitle;
  Ref<Text> labels;     // left column, one line per entry
  Ref<Text> values;     // right column, one line per entry
  Ref<Text> emptyNote;  // shown instead of the columns when there is nothing to list
  int maxEntries = 10;  // > 0

  // Lists the top stored scores of `board` ("{level},{difficulty},{mode}").
  void ShowScores(std::string_view board);
  void ShowAchievements(const std::vector<Achievement>& achievements);
  // Takes the screen away (its close button).
  void Close();

  static void Reflect(TypeBuilder<LeaderboardScreen>& t);

 private:
  void ShowList(bool empty);
};

}  // namespace lc
