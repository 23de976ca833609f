// The local game services: the selection's board, stored scores, sign-in, achievements and the
// in-game screens that list them.
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/localization/localization_service.h"
#include "engine/localization/register_localization.h"
#include "engine/platform/platform_services.h"
#include "engine/store/save_services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/services/ggs_manager.h"
#include "game/services/leaderboard_screen.h"
#include "game/services/register_services.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

// Runs GGSManager against local storage and checks what it stores and what its screens show. The
// level, difficulty and mode kept in the preferences select a board, reported scores go to the
// save services under that selection, and the screens list them in the current language. The
// fixture loads the real content, service configuration and texts. Tests change the selection
// between calls without setting the manager up again, and step a frame before reading a screen.
class LeaderboardTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    RegisterUiComponents();
    RegisterLocalizationComponents();
    RegisterServicesComponents();
    data::Content::Current().SetRoot(std::string(LC_SOURCE_DIR) + "/content");
    platform_ = std::make_unique<platform::PlatformServices>(store::SaveServices::Current());
    std::string error;
    // A fatal failure here makes the test framework skip the test body, but TearDown still runs;
    // resetting a service that was never created does nothing.
    ASSERT_TRUE(
        platform_->LoadConfig(std::string(LC_SOURCE_DIR) + "/content/config/services.json", error))
        << error;
    localization_ =
        std::make_unique<LocalizationService>(std::string(LC_SOURCE_DIR) + "/content", &prefs());
    localization_->SetLanguage("English");
    world().CreateScene("MenuScene");
  }
  void TearDown() override {
    // The objects go first, while the localization and platform services they may use still exist.
    // The content root is cleared at the end because it is shared by the whole process.
    world().DestroyAll();
    localization_.reset();
    platform_.reset();
    data::Content::Current().SetRoot({});
    GameWorldTest::TearDown();
  }

  // These three values, joined in this order, form the selection key: level 0, difficulty 2 and
  // mode 0 give "0,2,0".
  void Select(int level, int difficulty, int mode) {
    prefs().SetInt("GameLevelSelected", level);
    prefs().SetInt("GameDifficulty", difficulty);
    prefs().SetInt("GameMode", mode);
  }
  // An unset reference gives a marker text, so a comparison fails with a readable message instead
  // of a crash.
  static std::string TextOf(const Ref<Text>& t) { return t ? t->text() : "<none>"; }
  static int Count(std::uint64_t since, std::string_view line) {
    int n = 0;
    // Adds 1 for each line equal to the whole text. A line that merely contains it doesn't count.
    for (const auto& l : log::Since(since)) n += l.text == line;
    return n;
  }

  std::unique_ptr<platform::PlatformServices> platform_;
  std::unique_ptr<LocalizationService> localization_;
};

TEST_F(LeaderboardTest, SelectionKeyPicksTheConfiguredBoard) {
  GGSManager& ggs = GGSManager::Instance();
  ggs.InitGGS();
  EXPECT_EQ(GGSManager::SelectionKey(), "0,0,0");  // nothing stored yet
  // With nothing stored the three values read as 0, so the default board is the one for level 0,
  // easy, survival.
  EXPECT_EQ(ggs.defaultLeaderboard(), "lastcall.leaderboard.level0.easy.survival");
  struct Case {
    int level, difficulty, mode;
    const char* key;
    const char* id;
  };
  const Case cases[] = {
      {0, 2, 0, "0,2,0", "lastcall.leaderboard.level0.hard.survival"},
      {0, 0, 1, "0,0,1", "lastcall.leaderboard.level0.easy.killall"},
      {1, 1, 1, "1,1,1", "lastcall.leaderboard.level1.normal.killall"},
      {4, 0, 0, "4,0,0", ""},  // not a level of the game: no identifier
  };
  // InitGGS isn't called again, so the board name has to follow the preferences at each call.
  for (const Case& c : cases) {
    Select(c.level, c.difficulty, c.mode);
    EXPECT_EQ(GGSManager::SelectionKey(), c.key);
    EXPECT_EQ(ggs.GetLeaderboardName(), c.id) << c.key;
  }
}

TEST_F(LeaderboardTest, ScoresAreStoredPerBoardAndListedHighestFirst) {
  GGSManager& ggs = GGSManager::Instance();
  Select(0, 1, 1);
  // Reported out of order, so the descending list below shows that sorting takes place.
  for (int score : {500, 3000, 1200}) ggs.ReportScore(score);
  Select(0, 1, 0);
  ggs.ReportScore(9999);  // another board
  Select(4, 0, 0);
  ggs.ReportScore(77);  // no identifier configured: still kept
  // Looked up by the selection key and not by a board identifier, which is why a selection without
  // one can still keep its score.
  EXPECT_EQ(store::SaveServices::Current()->scores().BestScore("4,0,0")->score, 77);

  localization_->SetLanguage("Portuguese");
  Select(0, 1, 1);
  LeaderboardScreen* screen = ggs.ShowLeaderboardUI();
  ASSERT_TRUE(screen);
  Step();
  EXPECT_EQ(TextOf(screen->title), "CLASSIFICAÇÃO");
  EXPECT_EQ(TextOf(screen->subtitle), "ELIMINAR TODOS \xC2\xB7 NORMAL");
  // 9999 and 77 are missing because they were stored under other selections.
  EXPECT_EQ(TextOf(screen->values), "3000\n1200\n500");
  const std::string labels = TextOf(screen->labels);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  // Only the rank numbers are checked, not the rest of each label.
  EXPECT_EQ(labels.rfind("1.  ", 0), 0u) << labels;
  EXPECT_NE(labels.find("\n2.  "), std::string::npos);
  EXPECT_NE(labels.find("\n3.  "), std::string::npos);
  EXPECT_FALSE(screen->emptyNote->gameObject().activeSelf());

  // Its close button takes it away.
  Button* close =
      screen->transform().Find("Panel/CloseButton")->gameObject().GetComponent<Button>();
  ASSERT_TRUE(close);
  EXPECT_TRUE(close->Click());
  // The screen is gone after this frame, so `screen` must not be used again until it is assigned
  // anew below.
  Step();
  EXPECT_FALSE(world().FindObjectOfType<LeaderboardScreen>(true));

  // An empty board says so; opening the screen again replaces the open one.
  Select(0, 2, 1);
  // Opened twice with no frame in between. Only the second screen may be left after the step, so
  // the first result is dropped.
  ggs.ShowLeaderboardUI();
  screen = ggs.ShowLeaderboardUI();
  Step();
  std::vector<LeaderboardScreen*> open;
  world().FindObjectsOfType(open, true);
  EXPECT_EQ(open.size(), 1u);
  EXPECT_TRUE(screen->emptyNote->gameObject().activeSelf());
  EXPECT_EQ(TextOf(screen->emptyNote),
            "Nenhuma pontuação ainda. Termine uma partida para registrar uma.");
}

TEST_F(LeaderboardTest, SignInOnceThenAchievementsUnlockAndShow) {
  GGSManager& ggs = GGSManager::Instance();
  const std::string id = ggs.AchievementId("0");
  ASSERT_EQ(id, "lastcall.achievement.regular");
  auto& scores = store::SaveServices::Current()->scores();

  ggs.UnlockAchievement(id);  // not signed in: nothing is reported
  // Unlocking before sign-in is dropped, not saved up: the achievement has to be unlocked again
  // after signing in.
  EXPECT_FALSE(scores.IsUnlocked(id));

  // Marks the place in the log before the first sign-in, so that the count below covers exactly
  // the two calls.
  const std::uint64_t logStart = log::NextIndex();
  ggs.AuthenticateGGS();
  ggs.AuthenticateGGS();  // already signed in: no second sign-in
  EXPECT_TRUE(ggs.IsSignedIn());
  EXPECT_EQ(Count(logStart, "Authentication successful"), 1);

  ggs.UnlockAchievement(id);
  EXPECT_TRUE(scores.IsUnlocked(id));

  LeaderboardScreen* screen = ggs.ShowAchievementsUI();
  ASSERT_TRUE(screen);
  Step();
  // The texts are English because SetUp chose that language and this test doesn't change it.
  EXPECT_EQ(TextOf(screen->title), "ACHIEVEMENTS");
  EXPECT_EQ(TextOf(screen->labels), "Regular");
  EXPECT_EQ(TextOf(screen->values), "UNLOCKED");
}

}  // namespace
}  // namespace lc::test
