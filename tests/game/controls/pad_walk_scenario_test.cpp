// A touch on the pad walks the player's character through its controller and motor; after the
// finger lifts it keeps walking for the preservation window, then stands.
#include "tests/game/controls/controls_fixture.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {
namespace {

class PadWalkScenario : public MotorTest {};

TEST_F(PadWalkScenario, TouchWalksThePlayerAndReleaseKeepsWalkingForTheWindow) {
  ControlsRig rig(world(), stats_);
  CharacterMotor& motor = MakeCharacter("Hero", "Player", Vec3(0));
  MobileController& controller = motor.gameObject().AddComponent<MobileController>();
  rig.MakePad(&controller);
  rig.Frames(5);
  const float z0 = motor.transform().position().z;

  rig.Down({100, 140});  // straight up the pad: forward
  rig.Frames(16);
  EXPECT_NEAR(motor.transform().position().z, z0, 0.01f);  // the input delay
  rig.Frames(48);
  const float walked = motor.transform().position().z;
  EXPECT_GT(walked, z0 + 0.5f);

  rig.Up({100, 140});
  rig.Frames(24);  // inside the 0.5 s window
  const float preserved = motor.transform().position().z;
  EXPECT_GT(preserved, walked + 0.3f);
  EXPECT_NEAR(motor.transform().position().x, 0.0f, 0.05f);

  rig.Frames(40);  // past it: the character comes to rest
  const float stopped = motor.transform().position().z;
  rig.Frames(30);
  EXPECT_NEAR(motor.transform().position().z, stopped, 0.02f);
}

}  // namespace
}  // namespace lc::test
