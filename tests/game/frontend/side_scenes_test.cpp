// The safehouse and the calibration range as shipped: looking around the room, the tap marked
// where it landed and where the game resolved it, and the way back to the menu after the fade.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/screen.h"
#include "engine/localization/localization_service.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/calibration_target.h"
#include "game/frontend/look_around.h"
#include "game/frontend/side_scenes.h"
#include "tests/game/match/match_test_world.h"

namespace lc::test {
namespace {

class SideScenesTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    physics_ = std::make_unique<PhysicsWorld>();
    world().AddSystem(*physics_);
  }
  void TearDown() override {
    world().DestroyAll();
    world().RemoveSystem(*physics_);
    physics_.reset();
    MatchTest::TearDown();
  }

  void LoadSide(const char* scene) {
    Load(scene);
    Steps(2);
  }
  void Tap(Vec2 at) {
    input().Inject(1, TouchPhase::Began, at);
    Step();
    input().Inject(1, TouchPhase::Ended, at);
    Step();
  }
  // Presses the scene's back button and runs until the menu is the active scene.
  float SecondsToMenu() {
    Transform* back = world().Find("Canvas")->transform().Find("Back");
    EXPECT_TRUE(back && back->gameObject().GetComponent<Button>()->Click());
    int frames = 0;
    while (ActiveSceneName() != "MenuScene" && frames < 600) {
      Step();
      ++frames;
    }
    return frames * kFrame;
  }

  std::unique_ptr<PhysicsWorld> physics_;
};

TEST_F(SideScenesTest, TheSafehouseTurnsWithADragWithinItsLimitsAndFadesBackToTheMenu) {
  LoadSide("Safehouse");
  auto* look = world().FindObjectOfType<LookAround>();
  ASSERT_NE(look, nullptr);
  const Quat start = look->transform().rotation();
  // A drag to the left across the screen brings the right side of the room into view.
  input().Inject(1, TouchPhase::Began, {400, 500});
  Step();
  input().Inject(1, TouchPhase::Moved, {300, 500});
  Step();
  EXPECT_GT(look->yaw(), 0);
  EXPECT_NE(look->transform().rotation(), start);
  for (int x = 300; x > -3000; x -= 200) {
    input().Inject(1, TouchPhase::Moved, {float(x), 500});
    Step();
  }
  input().Inject(1, TouchPhase::Ended, {-3000, 500});
  Step();
  EXPECT_FLOAT_EQ(look->yaw(), look->yawLimit);

  const float seconds = SecondsToMenu();
  EXPECT_NEAR(seconds, 0.8f, 0.05f);
}

TEST_F(SideScenesTest, ATapOnTheBoardIsMarkedWhereItLandedAndWhereTheGameResolvedIt) {
  LoadSide("CalibrationScene");
  auto* target = world().FindObjectOfType<CalibrationTarget>();
  ASSERT_NE(target, nullptr);
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  const Vec3 boardAt = target->board->transform().position();
  const Vec2 centre = Vec2(camera->WorldToScreenPoint(boardAt));
  Tap(centre + Vec2(3, -2));
  const CalibrationTarget::Reading& r = target->last();
  EXPECT_TRUE(r.hit);
  EXPECT_EQ(r.ring, 10);
  EXPECT_LT(r.gap, 0.5f);
  EXPECT_TRUE(target->fingerMarker->gameObject().activeSelf());
  EXPECT_TRUE(target->gameMarker->gameObject().activeSelf());
  EXPECT_NEAR(target->gameMarker->transform().position().x, centre.x + 3, 0.5f);
  // A hit sends the board on to its next place.
  EXPECT_EQ(target->board->transform().position(), target->places[1]);

  Tap({5, 5});  // the floor, far from the board
  EXPECT_FALSE(target->last().hit);
  EXPECT_FALSE(target->gameMarker->gameObject().activeSelf());
  EXPECT_EQ(target->hits(), 1);

  EXPECT_NEAR(SecondsToMenu(), 0.8f, 0.05f);
}

// The markers were hidden while the screen turned to landscape under the range; shown after it,
// each still stands where its point is.
TEST_F(SideScenesTest, TheMarkersStandWhereTheTapWasAfterTheScreenTurned) {
  prefs().SetInt("Orientation", 1);
  LoadSide("CalibrationScene");
  Screen::Current().width = 960;  // the window takes the turned shape
  Screen::Current().height = 540;
  Steps(2);
  auto* target = world().FindObjectOfType<CalibrationTarget>();
  ASSERT_NE(target, nullptr);
  const Vec2 at(610, 200);
  Tap(at);
  Steps(2);
  const Vec3 finger = target->fingerMarker->transform().position();
  EXPECT_NEAR(finger.x, at.x, 0.5f);
  EXPECT_NEAR(finger.y, at.y, 0.5f);
}

// Settings stored while the program runs (a script's, or the pause panel's) reach a side scene
// as it opens: its texts in the stored language, the screen turned to the stored orientation.
// A damaged orientation leaves the screen as it was.
TEST_F(SideScenesTest, EachSideSceneOpensInTheStoredLanguageAndOrientation) {
  struct Case {
    const char* scene;
    int language, orientation;
    const char* title;
    ScreenOrientation screen;
  };
  const Case cases[] = {
      {"Safehouse", 1, 1, "ESCONDERIJO", ScreenOrientation::LandscapeLeft},
      {"CalibrationScene", 0, 7, "CALIBRATION", ScreenOrientation::LandscapeLeft},  // as it was
      {"Safehouse", 0, 0, "SAFEHOUSE", ScreenOrientation::Portrait},
      {"CalibrationScene", 1, 1, "CALIBRAGEM", ScreenOrientation::LandscapeLeft},
  };
  Screen::Current().orientation = ScreenOrientation::Portrait;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    prefs().SetInt("LANGUAGE", c.language);
    prefs().SetInt("Orientation", c.orientation);
    LoadSide(c.scene);
    GameObject* title = world().FindByPath("/Canvas/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text(), c.title);
    EXPECT_EQ(Screen::Current().orientation, c.screen);
  }
}

}  // namespace
}  // namespace lc::test
