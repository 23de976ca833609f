// Walking, turning, cover and vaulting in a small scene built in code.
#include <cmath>
#include <functional>

#include "tests/game/motor/motor_test_world.h"
#include "tests/support/case_printer.h"

namespace lc::test {
namespace {

class MotorMovementTest : public MotorTest {};

TEST_F(MotorMovementTest, WalksAtMotorSpeedAndStopsAtAWall) {
  Box("Wall", Vec3(0, 1, 6.5f), Vec3(6, 2, 1));  // near face at z = 6
  CharacterMotor& motor = MakeCharacter("Hero", "Player", Vec3(0));
  motor.motorSpeed = 3;
  // Lets the character settle on the ground first; the distances below mean little if it is still
  // falling.
  Frames(5);
  ASSERT_TRUE(motor.IsGrounded());

  Walk(motor, kForward, 60);
  const Vec3 after1s = motor.transform().position();
  // Sixty frames make one second, so a speed of 3 covers about 3 units; the tolerance leaves room
  // for getting up to speed.
  EXPECT_NEAR(after1s.z, 3.0f, 0.25f);
  EXPECT_NEAR(after1s.x, 0.0f, 1e-3f);
  EXPECT_NEAR(after1s.y, 0.0f, 0.05f);

  // Three more seconds would carry it about 9 units further, well past the wall. Its centre must
  // instead stop one radius short of the face at z = 6.
  Walk(motor, kForward, 180);
  const float radius = stats_->characterRadius;
  EXPECT_NEAR(motor.transform().position().z, 6 - radius, 0.06f);

  // Without input it stands where it is.
  const Vec3 stopped = motor.transform().position();
  Frames(30);
  EXPECT_NEAR(Magnitude(motor.transform().position() - stopped), 0.0f, 0.02f);
}

TEST_F(MotorMovementTest, TurnsTowardItsLookTarget) {
  CharacterMotor& motor = MakeCharacter("Hero", "Player", Vec3(0));
  motor.SetLookTarget(Vec3(10, 0, 0));
  // The look angle is right as soon as the target is set, before any step; the body's own yaw
  // follows over the next frames.
  EXPECT_FLOAT_EQ(motor.LookAngle(), 90.0f);
  Step();
  const float firstYaw = motor.transform().eulerAngles().y;
  EXPECT_GT(firstYaw, 1.0f);
  EXPECT_LT(firstYaw, 89.0f);  // a turn takes a few frames
  Frames(30);
  EXPECT_NEAR(motor.transform().eulerAngles().y, 90.0f, 0.01f);
  EXPECT_NEAR(Magnitude(motor.transform().position()), 0.0f, 0.02f);  // turning in place
}

// When the turn after the update finds no direction to the look target (the character stands on
// it), the yaw the target was set with still holds, seen from where the character stood then.
TEST_F(MotorMovementTest, SetYawHoldsWhileTheTurnFindsNoDirection) {
  struct Case {
    const char* what;
    std::function<void(CharacterMotor&)> aim;
  };
  const Case cases[] = {
      {"moved onto the target after setting it",
       [](CharacterMotor& m) {
         // From the origin this target lies at yaw 90. Moving onto it then leaves a zero-length
         // direction, from which no new angle can be worked out.
         m.SetLookTarget(Vec3(10, 0, 0));
         m.transform().SetPosition(Vec3(10, 0, 0));
       }},
      {"a second target on its own feet in the same frame",
       [](CharacterMotor& m) {
         m.SetLookTarget(Vec3(10, 0, 0));
         // The second target has no direction from the start, so it must not replace the 90
         // degrees set by the first.
         m.SetLookTarget(m.transform().position());
       }},
  };
  for (const Case& c : cases) {
    CharacterMotor& motor = MakeCharacter("Hero", "Player", Vec3(0));
    Frames(2);
    // Confirms a start at 0, so that the 90 found later can only come from the case's aim.
    ASSERT_NEAR(motor.LookAngle(), 0.0f, 1e-4f) << c.what;
    c.aim(motor);
    Step();
    EXPECT_FLOAT_EQ(motor.LookAngle(), 90.0f) << c.what;
    EXPECT_GT(motor.transform().eulerAngles().y, 1.0f) << c.what;  // and it turns toward it
    // Removed, with a step to let that take effect, so the next case's character does not share
    // the origin with this one.
    world().Destroy(motor.gameObject());
    Step();
  }
}

TEST_F(MotorMovementTest, EnemyWalksByItsAgentMovement) {
  CharacterMotor& enemy = MakeCharacter("Enemy", "Enemy", Vec3(0), false, true);
  // The agent's amount scales the motor speed: 4 * 0.5 gives 2 units per second, so about 2 units
  // along x after one second.
  enemy.GetComponent<FakeAI>()->movement = {kRight, 0.5f};
  enemy.motorSpeed = 4;
  Frames(61);
  EXPECT_FALSE(enemy.IsPlayerCharacter());
  EXPECT_NEAR(enemy.transform().position().x, 2.0f, 0.25f);
}

// The low flag is the expected outcome for the given height, and it also decides whether the
// character should crouch.
struct CoverCase {
  const char* name;
  float height;
  bool low;
};

class MotorCoverTest : public MotorTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(MotorCoverTest, EntersStaysAndLeaves) {
  const CoverCase& c = GetParam();
  Cover& cover = MakeCover(3, c.height, false);
  CharacterMotor& motor = MakeCharacter("Hero", "Player", Vec3(0));
  Frames(3);
  EXPECT_FALSE(motor.IsInCover());

  Walk(motor, kForward, 90);
  ASSERT_TRUE(motor.IsInCover());
  EXPECT_EQ(motor.GetCover(), &cover);
  // The obstacle's height alone separates the two cases: 1.0 counts as low and 2.5 as tall.
  EXPECT_EQ(motor.coverState().Low, c.low);
  EXPECT_LT(motor.transform().position().z, 3.0f);  // the obstacle stops it

  Frames(60);  // standing still, it stays
  EXPECT_TRUE(motor.IsInCover());
  EXPECT_EQ(motor.IsCrouching(), c.low);
  // Low cover brings the character down to its crouch height, while behind tall cover it keeps its
  // full height.
  EXPECT_NEAR(motor.CurrentHeight(), c.low ? motor.CrouchHeight : stats_->characterHeight, 1e-4f);

  // Sideways along the cover it stays in it; pushing into the obstacle does not move it.
  const float z = motor.transform().position().z;
  // Moving sideways must change x only. The z from before is compared afterwards, so drifting into
  // the obstacle or away from it fails.
  Walk(motor, kRight, 30);
  EXPECT_TRUE(motor.IsInCover());
  EXPECT_GT(motor.transform().position().x, 1.0f);
  EXPECT_NEAR(motor.transform().position().z, z, 0.05f);

  // Walking away leaves at once.
  Walk(motor, -kForward, 2);
  // Two frames are enough to leave, but standing up may take longer, so crouching and height are
  // checked only after the further frames below.
  EXPECT_FALSE(motor.IsInCover());
  Walk(motor, -kForward, 60);
  EXPECT_FALSE(motor.IsInCover());
  EXPECT_LT(motor.transform().position().z, 0.5f);
  Frames(30);
  EXPECT_FALSE(motor.IsCrouching());
  EXPECT_NEAR(motor.CurrentHeight(), stats_->characterHeight, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Covers, MotorCoverTest,
                         ::testing::Values(CoverCase{"Low", 1.0f, true},
                                           CoverCase{"Tall", 2.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorMovementTest, PassingThroughACoverStripWhileWalkingAwayDoesNotTakeIt) {
  MakeCover(3, 1.0f, false);
  // Starts just in front of the obstacle at z = 3, then turns round and walks off, so being close
  // to a cover must not be enough to take it.
  CharacterMotor& motor = MakeCharacter("Hero", "Player", Vec3(0, 0, 2.6f));
  motor.transform().SetRotation(AngleAxis(180, kUp));
  Walk(motor, -kForward, 40);
  EXPECT_FALSE(motor.IsInCover());
}

// A vault is expected only where the cover is both marked traversable and low enough; each of the
// other two cases breaks one of these conditions.
struct VaultCase {
  const char* name;
  float height;
  bool traversable;
  bool vaults;
};

class MotorVaultTest : public MotorTest, public ::testing::WithParamInterface<VaultCase> {};

TEST_P(MotorVaultTest, TraversalRequestInCover) {
  const VaultCase& c = GetParam();
  MakeCover(3, c.height, c.traversable);
  CharacterMotor& motor = MakeCharacter("Hero", "Player", Vec3(0.4f, 0, 0));
  motor.SetLookTarget(Vec3(5, 0, 5));  // facing away from the cover's forward: it must turn
  Walk(motor, kForward, 90);
  ASSERT_TRUE(motor.IsInCover());

  // The request is made only once cover is confirmed, because the cover decides whether it can be
  // vaulted.
  motor.InputTraversal();
  Step();
  bool climbed = false;
  for (int i = 0; i < 120; ++i) {
    // Climbing is a passing state that is over by the end of the loop, so it is sampled each frame
    // and remembered.
    climbed = climbed || motor.IsClimbing();
    Step();
  }
  Frames(30);
  EXPECT_EQ(climbed, c.vaults);
  const float z = motor.transform().position().z;
  if (c.vaults) {
    // The obstacle reaches from z = 3 to 3.6, and the centre must be a full radius beyond it for
    // the body to be clear.
    EXPECT_GT(z, 3.6f + stats_->characterRadius);  // past the obstacle's far face
    EXPECT_FALSE(motor.IsInCover());
    EXPECT_TRUE(motor.IsGrounded());
    EXPECT_NEAR(motor.transform().position().y, 0.0f, 0.05f);
  } else {
    EXPECT_LT(z, 3.0f);
    // A refused request changes nothing: the character stays on the near side and keeps its cover.
    EXPECT_TRUE(motor.IsInCover());
  }
}

INSTANTIATE_TEST_SUITE_P(Covers, MotorVaultTest,
                         ::testing::Values(VaultCase{"LowTraversable", 1.0f, true, true},
                                           VaultCase{"NotTraversable", 1.0f, false, false},
                                           VaultCase{"TooHigh", 2.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test
