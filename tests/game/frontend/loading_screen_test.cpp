// The loading screen of the real content (its scene copied under another name beside the real
// scenes): the layout the stored orientation picks, the bar at progress / 0.9, the
// "play" state, a start pressed too early, a missing shader collection, and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_mode.h"
#include "game/frontend/simple_loading_manager.h"
#include "tests/game/match/match_test_world.h"

namespace lc::test {
namespace {

constexpr const char* kScreen = "Loading Under Test";

class LoadingScreenTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    std::filesystem::copy_file(
        std::filesystem::path(LC_SOURCE_DIR) / "content" / "scenes" / "LoadingScene.json",
        content() / "scenes" / (std::string(kScreen) + ".json"));
    GameMode& mode = GameMode::Instance();
    mode.currentGameSceneName = "XY CLUB";
    mode.currentSceneFilename = "MenuScene";  // the real menu: a small scene, loaded quickly
  }
  void TearDown() override {
    GameMode::Instance().isTutorial = false;
    MatchTest::TearDown();
  }

  SimpleLoadingManager* Open() {
    Load(kScreen);
    GameObject* go = world().Find("LoadingManager");
    return go ? go->GetComponent<SimpleLoadingManager>() : nullptr;
  }
  std::string TextAt(const char* path) {
    GameObject* go = world().FindByPath(path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text() : "<no text at " + std::string(path) + ">";
  }
  bool Shown(const char* path) {
    GameObject* go = world().FindByPath(path);
    return go && go->activeInHierarchy();
  }
  float Bar(const char* layout) {
    GameObject* go = world().FindByPath(std::string(layout) + "/PlayButton/LoadingBar");
    return go ? go->GetComponent<RectTransform>()->anchorMax().x : -1;
  }
  int Logged(std::uint64_t since, std::string_view part) {
    int n = 0;
    for (const auto& l : log::Since(since)) n += l.text.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(LoadingScreenTest, TheStoredOrientationPicksTheLayoutItsTextsComeFrom) {
  for (int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    prefs().SetInt("Orientation", orientation);
    ASSERT_NE(Open(), nullptr);
    Step();
    const char* used = orientation == 0 ? "/PortraitCanvas" : "/LandscapeCanvas";
    const char* other = orientation == 0 ? "/LandscapeCanvas" : "/PortraitCanvas";
    EXPECT_TRUE(Shown(used));
    EXPECT_FALSE(Shown(other));
    EXPECT_EQ(TextAt((std::string(used) + "/Title").c_str()), "XY CLUB");
    EXPECT_EQ(TextAt((std::string(used) + "/LevelTitle").c_str()), "SURVIVAL - EASY");
    EXPECT_EQ(TextAt((std::string(other) + "/Title").c_str()), "");
  }
}

TEST_F(LoadingScreenTest, TheTutorialShowsOnlyItsModeName) {
  GameMode& mode = GameMode::Instance();
  mode.isTutorial = true;
  mode.updateGameModeInfo();
  ASSERT_NE(Open(), nullptr);
  Step();
  EXPECT_EQ(TextAt("/PortraitCanvas/LevelTitle"), "TUTORIAL");
}

TEST_F(LoadingScreenTest, TheBarFollowsTheLoadAndIsFullExactlyWhenTheLevelWaits) {
  GameMode::Instance().currentSceneFilename = "Nightclub 1";
  data::SceneManager::Current().SetBackgroundBatch(1);
  SimpleLoadingManager* screen = Open();
  ASSERT_NE(screen, nullptr);
  int partial = 0;
  for (int i = 0; i < 400 && !screen->levelLoaded(); ++i) {
    Step();
    const data::AsyncOperation* op = screen->loading();
    ASSERT_NE(op, nullptr);
    if (screen->levelLoaded()) break;
    if (op->progress() > 0 && op->progress() < 0.9f) ++partial;
    // The bar was set from the progress of the frame that drew it.
    EXPECT_NEAR(Bar("/PortraitCanvas"), screen->barFill(), 0.1f);
    EXPECT_TRUE(Shown("/PortraitCanvas/PlayButton/LoadingText"));
    EXPECT_FALSE(Shown("/PortraitCanvas/PlayButton/PlayText"));
  }
  EXPECT_GT(partial, 3);
  ASSERT_TRUE(screen->levelLoaded());
  EXPECT_EQ(screen->loading()->progress(), 0.9f);
  EXPECT_EQ(Bar("/PortraitCanvas"), 1.0f);
  EXPECT_FALSE(Shown("/PortraitCanvas/PlayButton/LoadingText"));
  EXPECT_TRUE(Shown("/PortraitCanvas/PlayButton/PlayText"));
}

TEST_F(LoadingScreenTest, StartBeforeTheLevelIsReadyDoesNothingAndALaterStartEntersIt) {
  SimpleLoadingManager* screen = Open();
  ASSERT_NE(screen, nullptr);
  screen->StartCallback();  // before its first frame: nothing is loaded yet
  Steps(3);
  EXPECT_EQ(ActiveSceneName(), kScreen);
  ASSERT_TRUE(screen->levelLoaded());
  screen->StartCallback();
  Step();
  EXPECT_EQ(ActiveSceneName(), "MenuScene");
}

TEST_F(LoadingScreenTest, AMissingShaderCollectionIsLoggedOnceAndTheLevelIsStillOffered) {
  std::filesystem::remove(content() / "shaders");  // a link to the real folder
  const std::uint64_t since = log::NextIndex();
  SimpleLoadingManager* screen = Open();
  ASSERT_NE(screen, nullptr);
  Steps(10);
  EXPECT_EQ(Logged(since, "shaders not warmed up"), 1);
  EXPECT_TRUE(screen->levelLoaded());
  EXPECT_TRUE(Shown("/PortraitCanvas/PlayButton/PlayText"));
}

TEST_F(LoadingScreenTest, BackLeavesForTheMenuAndGivesTheHeldLevelUp) {
  GameMode::Instance().currentSceneFilename = "Nightclub 1";
  SimpleLoadingManager* screen = Open();
  ASSERT_NE(screen, nullptr);
  Steps(3);
  screen->BackCallback();
  Step();
  EXPECT_EQ(ActiveSceneName(), "MenuScene");
  EXPECT_EQ(world().FindScene("Nightclub 1"), nullptr);
  EXPECT_EQ(world().Find("GameManager"), nullptr);
}

}  // namespace
}  // namespace lc::test
