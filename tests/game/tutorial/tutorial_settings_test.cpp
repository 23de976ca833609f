// What a run that ended inside the tutorial left forced is given back at the next start.
#include <gtest/gtest.h>

#include "game/tutorial/tutorial_settings.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

using TutorialSettingsTest = GameWorldTest;

TEST_F(TutorialSettingsTest, OnlyWhatTheLaunchForcedIsGivenBackAndItsRecordsCleared) {
  const struct {
    int portrait, flip, invert;          // the records left behind
    int orientation, flipped, inverted;  // the settings given back
  } cases[] = {
      {1, 1, 1, 1, 0, 0},
      {1, 0, 0, 1, 1, 1},
      {0, 0, 1, 0, 1, 0},
      {0, 0, 0, 0, 1, 1},  // nothing forced: the stored settings stand
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.portrait << c.flip << c.invert);
    // As the launch left them: portrait and the standard layout.
    prefs().SetInt("Orientation", 0);
    prefs().SetInt("FlippedHUD", 1);
    prefs().SetInt("InvertedHUD", 1);
    prefs().SetInt("RevertFromPortrait", c.portrait);
    prefs().SetInt("RevertFromFlip", c.flip);
    prefs().SetInt("RevertFromInvert", c.invert);
    GiveBackTutorialSettings(prefs());
    EXPECT_EQ(prefs().GetInt("Orientation"), c.orientation);
    EXPECT_EQ(prefs().GetInt("FlippedHUD"), c.flipped);
    EXPECT_EQ(prefs().GetInt("InvertedHUD"), c.inverted);
    for (const char* key : {"RevertFromPortrait", "RevertFromFlip", "RevertFromInvert"})
      EXPECT_EQ(prefs().GetInt(key), 0) << key;
  }
}

TEST_F(TutorialSettingsTest, APlayerWhoNeverHadTheTutorialKeepsHisLayout) {
  prefs().SetInt("Orientation", 1);
  prefs().SetInt("FlippedHUD", 0);
  GiveBackTutorialSettings(prefs());
  EXPECT_EQ(prefs().GetInt("Orientation"), 1);
  EXPECT_EQ(prefs().GetInt("FlippedHUD"), 0);
  EXPECT_FALSE(prefs().HasKey("RevertFromFlip"));
}

}  // namespace
}  // namespace lc::test
