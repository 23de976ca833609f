// The follow camera's set-up by the stored orientation and HUD layout, and how it follows.
#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "game/controls/follow_camera.h"
#include "game/controls/register_controls.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/mobile_controller.h"
#include "game/motor/register_gunplay.h"
#include "tests/game/core/game_test_world.h"
#include "tests/support/case_printer.h"

namespace lc::test {
namespace {

// One stored layout and the camera it must produce. The name also becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct SetupCase {
  const char* name;
  int orientation;  // stored "Orientation"; -1: not stored
  int invertedHUD;  // stored "InvertedHUD"; -1: not stored
  bool landscape;
  float rotation;
};

// Every angle distinct, so a swapped pair shows.
constexpr float kPortrait = 4.5f, kPortraitInverted = -4.0f;
constexpr float kLandscape = -9.0f, kLandscapeInverted = 10.5f;

// Gives the tests a tuning record and a player but no camera, so that each test can first store
// its preferences or change the tuning.
class FollowCameraTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    RegisterRenderComponents();
    RegisterControlsComponents();
    stats_ = &world().CreateObject("GameManager").AddComponent<GameplayStats>();
    stats_->portraitCameraOffset = Vec3(-6, 16, -6);
    stats_->landscapeCameraOffset = Vec3(-4, 10, -4);
    stats_->portraitRotation = kPortrait;
    stats_->portraitInvertedRotation = kPortraitInverted;
    stats_->landscapeRotation = kLandscape;
    stats_->landscapeInvertedRotation = kLandscapeInverted;
    stats_->cameraFOV = 40;
    player_ = &world().CreateObject("Player");
    player_->SetTag("Player");
    player_->transform().SetPosition(Vec3(2, 0, 3));
  }

  // Call it after the preferences and the tuning are set, then step once, as the follow camera
  // takes its place in its first frame. Each call points camera_ at the new camera.
  FollowCamera& MakeCamera() {
    GameObject& go = world().CreateObject("Main Camera");
    go.SetTag("MainCamera");
    camera_ = &go.AddComponent<Camera>();
    return go.AddComponent<FollowCamera>();
  }

  GameplayStats* stats_ = nullptr;
  GameObject* player_ = nullptr;
  Camera* camera_ = nullptr;
};

class FollowCameraSetupTest : public FollowCameraTest,
                              public ::testing::WithParamInterface<SetupCase> {};

TEST_P(FollowCameraSetupTest, OffsetAndAngleFollowTheStoredLayout) {
  const SetupCase& c = GetParam();
  // A value of -1 leaves the key unstored, which is how the first-run case reaches the defaults:
  // portrait, not inverted.
  if (c.orientation >= 0) prefs().SetInt("Orientation", c.orientation);
  if (c.invertedHUD >= 0) prefs().SetInt("InvertedHUD", c.invertedHUD);
  FollowCamera& follow = MakeCamera();
  Step();

  const Vec3 offset = c.landscape ? stats_->landscapeCameraOffset : stats_->portraitCameraOffset;
  EXPECT_FLOAT_EQ(follow.setup().rotation, c.rotation);
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 40);
  // In place from the first frame: at the offset, looking at the player turned by the angle.
  const Vec3 position = follow.transform().position();
  EXPECT_NEAR(glm::distance(position, player_->transform().position() + offset), 0, 1e-4f);
  // From the offset, the straight line to the player is the negated offset. The expected view is
  // that line turned about the vertical axis by the layout's angle, so the camera's position is
  // not affected by the angle.
  const Vec3 expected = AngleAxis(c.rotation, kUp) * Normalized(-offset);
  EXPECT_NEAR(glm::distance(follow.transform().forward(), expected), 0, 1e-4f);
  // A positive angle turns the view right, so the player sits left of the centre.
  const Vec3 seen = camera_->WorldToViewportPoint(player_->transform().position());
  if (c.rotation > 0) {
    EXPECT_LT(seen.x, 0.5f);
  } else {
    EXPECT_GT(seen.x, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FollowCameraSetupTest,
    ::testing::Values(SetupCase{"FirstRunIsPortraitStandard", -1, -1, false, kPortrait},
                      SetupCase{"PortraitStandard", 0, 1, false, kPortrait},
                      SetupCase{"PortraitInverted", 0, 0, false, kPortraitInverted},
                      SetupCase{"LandscapeStandard", 1, 1, true, kLandscape},
                      SetupCase{"LandscapeInverted", 1, 0, true, kLandscapeInverted},
                      // As for the HUD layout, only 0 is inverted: the angle matches the HUD.
                      SetupCase{"OddInvertedValueIsStandard", 1, 7, true, kLandscape}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

// The player is moved 3 m in one jump, which makes the lag visible: the first frame is checked for
// the size of its step and the long run for where the camera comes to rest.
TEST_F(FollowCameraTest, FollowsWithLagAndSettlesOverTheTarget) {
  stats_->cameraOffsetSpeed = 2;
  FollowCamera& follow = MakeCamera();
  Step();
  const Vec3 start = follow.transform().position();
  player_->transform().SetPosition(player_->transform().position() + Vec3(3, 0, 0));
  // With a speed of 2 at 60 frames a second this step covers 2/60 of the 3 m, which is 0.1 m.
  Step();
  // One frame covers offsetSpeed × dt of the way.
  EXPECT_NEAR(follow.transform().position().x - start.x, 3 * 2 * kFrame, 1e-3f);
  // Each frame leaves 29/30 of the remaining distance, so after 600 frames far less than the
  // allowed millimetre is left.
  for (int i = 0; i < 600; ++i) Step();
  const Vec3 target = player_->transform().position() + stats_->portraitCameraOffset;
  EXPECT_NEAR(glm::distance(follow.transform().position(), target), 0, 1e-3f);
  // The view direction must still be the one from the set-up, so following moves the camera
  // without turning it.
  EXPECT_NEAR(glm::distance(follow.transform().forward(),
                            AngleAxis(kPortrait, kUp) * Normalized(-stats_->portraitCameraOffset)),
              0, 1e-3f);
}

// Directions are judged on the screen, by projecting a point 2 m from the player and comparing it
// with the player's own projection.
TEST_F(FollowCameraTest, ThePlayersPadIsReadAgainstTheView) {
  RegisterGunplayComponents();
  auto& controller = player_->AddComponent<MobileController>();
  for (const int orientation : {0, 1}) {
    prefs().SetInt("Orientation", orientation);
    // Put back to +Z in each round, so a direction left by the previous camera cannot pass. The
    // camera looks diagonally across the ground, so an unchanged +Z would fail the checks below
    // too.
    controller.Forward = Vec3(0, 0, 1);
    FollowCamera& follow = MakeCamera();
    Step();
    // The pad pushed up walks up the screen, pushed right walks right.
    const Vec3 at = player_->transform().position();
    const Vec3 up = camera_->WorldToViewportPoint(at + controller.Forward * 2.0f) -
                    camera_->WorldToViewportPoint(at);
    // Right is up crossed with forward, the same convention by which the controller walks
    // sideways.
    const Vec3 right =
        camera_->WorldToViewportPoint(at + Normalized(glm::cross(kUp, controller.Forward)) * 2.0f) -
        camera_->WorldToViewportPoint(at);
    EXPECT_GT(up.y, 0) << orientation;
    // The sideways drift may be at most a tenth of the upward movement, which leaves room for
    // perspective but not for a wrong angle.
    EXPECT_LT(std::abs(up.x), 0.1f * up.y) << orientation;
    EXPECT_GT(right.x, 0) << orientation;
    EXPECT_LT(std::abs(right.y), 0.1f * right.x) << orientation;
    // The old camera is removed and a frame is run before the next round, so that there is only
    // one main camera when the other orientation is set up.
    world().Destroy(follow.gameObject());
    Step();
  }
}

TEST_F(FollowCameraTest, WithoutTuningRecordStaysPut) {
  world().Destroy(stats_->gameObject());
  // Lets the removal take effect before the camera looks for the record in its first frame.
  Step();
  FollowCamera& follow = MakeCamera();
  // A place that matches neither offset from the player, so any attempt to follow would move the
  // camera away from it.
  follow.transform().SetPosition(Vec3(1, 2, 3));
  Step();
  // A second frame, so that both the set-up and the ordinary following are shown to leave the
  // camera alone.
  Step();
  EXPECT_EQ(follow.transform().position(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace lc::test
