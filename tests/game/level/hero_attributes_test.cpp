// The hero's speed, defense and dodge cooldown from the motor's and the controller's state.
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/core/hero_attributes.h"
#include "game/motor/mobile_controller.h"
#include "game/motor/register_gunplay.h"
#include "tests/game/motor/motor_test_world.h"
#include "tests/support/case_printer.h"

namespace lc::test {
namespace {

// One row of the table: the motor and controller state put in, then the speed and defense expected
// out. Rows are filled by position and the four flags sit side by side, so two swapped flags still
// compile.
struct DefenseCase {
  const char* name;
  float velocity;  // m/s along +X
  bool pad;        // the controller's HasMovement
  bool inCover;
  bool inDodge;
  bool inCombat;
  float speed;
  float defense;
};

// Dodge and close-quarters defenses are set apart from each other so a swap shows.
constexpr float kDodge = 9000;
constexpr float kCqc = 7000;

class HeroAttributesTest : public MotorTest {
 protected:
  // The stats are changed here, before a test calls MakeHero, so the hero's first frame already
  // works with the marked defenses.
  void SetUp() override {
    MotorTest::SetUp();
    RegisterGunplayComponents();
    ComponentRegistry::Instance().Register<HeroAttributes, Behaviour>("HeroAttributes");
    stats_->heroDodgeDefense = kDodge;
    stats_->heroCqcDefense = kCqc;
  }

  // The player, in the strip of a low cover or in the open; one frame run, so it has started.
  HeroAttributes& MakeHero(bool inCover) {
    // The cover is built in both cases. The hero's z alone decides whether he stands at it (0.6)
    // or well away from it (-6).
    MakeCover(1.0f, 1.0f, false);
    CharacterMotor& motor =
        MakeCharacter("Hero", "Player", inCover ? Vec3(0, 0, 0.6f) : Vec3(0, 0, -6), false, false,
                      [](CharacterMotor& m) {
                        // A mask with one bit per layer, not a layer index, hence the shift.
                        m.coverLayerMask = 1u << kCoverLayer;
                        m.gameObject().AddComponent<MobileController>();
                        m.gameObject().AddComponent<HeroAttributes>();
                      });
    motor_ = &motor;
    controller_ = motor.GetComponent<MobileController>();
    body_ = motor.GetComponent<Rigidbody>();
    // The motor has to take cover within these frames, because the defense test asserts IsInCover
    // right after this call.
    Frames(3);
    return *motor.GetComponent<HeroAttributes>();
  }

  // Borrowed from the hero's object and null until MakeHero has run.
  CharacterMotor* motor_ = nullptr;
  MobileController* controller_ = nullptr;
  Rigidbody* body_ = nullptr;
};

class HeroDefenseTest : public HeroAttributesTest,
                        public ::testing::WithParamInterface<DefenseCase> {};

TEST_P(HeroDefenseTest, SpeedAndDefenseFollowTheCharactersState) {
  const DefenseCase& c = GetParam();
  HeroAttributes& hero = MakeHero(c.inCover);
  // Stops here if the hero did not end up where the row wants him. Otherwise a cover problem would
  // show up as a wrong defense number.
  ASSERT_EQ(motor_->IsInCover(), c.inCover);
  // The state is forced after the last frame and no frame follows, so the motor cannot overwrite
  // it before the calculations.
  motor_->inDodge = c.inDodge;
  motor_->inCombat = c.inCombat;
  controller_->HasMovement = c.pad;
  body_->SetVelocity(Vec3(c.velocity, 0, 0));
  // The result is not the body's velocity: 1.01 m/s with the pad held gives 4, while 3 m/s without
  // the pad gives 0. The defense then builds on this speed, so 4 in cover gives 10 + 10 + 43.5 =
  // 63.5.
  const float speed = hero.CalculateSpeed();
  EXPECT_FLOAT_EQ(speed, c.speed);
  EXPECT_FLOAT_EQ(hero.CalculateDefense(speed), c.defense);
}

// Tuning defaults: base 10, cover +10, running 87 × 4 / 8 = 43.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroDefenseTest,
    ::testing::Values(
        DefenseCase{"StandingInTheOpen", 0, false, false, false, false, 0, 10},
        DefenseCase{"PadHeldButBlocked", 0.99f, true, false, false, false, 0, 10},
        DefenseCase{"PushedWithoutPad", 3, false, false, false, false, 0, 10},
        DefenseCase{"RunningJustOverOneMetrePerSecond", 1.01f, true, false, false, false, 4, 53.5f},
        DefenseCase{"RunningInTheOpen", 4, true, false, false, false, 4, 53.5f},
        DefenseCase{"StandingInCover", 0, false, true, false, false, 0, 20},
        DefenseCase{"RunningInCover", 4, true, true, false, false, 4, 63.5f},
        DefenseCase{"DodgeWinsOverCover", 4, true, true, true, false, 4, kDodge},
        DefenseCase{"CloseQuarters", 0, false, false, false, true, 0, kCqc},
        DefenseCase{"DodgeWinsOverCloseQuarters", 0, false, false, true, true, 0, kDodge}),
    [](const ::testing::TestParamInfo<DefenseCase>& info) { return std::string(info.param.name); });

TEST_F(HeroAttributesTest, FirstFrameSetsTopSpeedAndEveryFrameTheDerivedValues) {
  // Set before MakeHero, since the hero takes his top speed on his first frame. The value 5
  // differs from the 4 in the table above, so a default would be noticed.
  stats_->heroCurrentTopSpeed = 5;
  HeroAttributes& hero = MakeHero(false);
  EXPECT_FLOAT_EQ(hero.TopSpeed(), 5);
  EXPECT_FLOAT_EQ(motor_->motorSpeed, 5);
  // Through the frame: pad held while standing still is still standing.
  controller_->HasMovement = true;
  // From here the getters are read, so the frame itself must have stored the values.
  Step();
  EXPECT_FLOAT_EQ(hero.Speed(), 0);
  EXPECT_FLOAT_EQ(hero.Defense(), 10);
  EXPECT_EQ(hero.Stamina(), 7);
  EXPECT_EQ(hero.Armor(), 0);
  EXPECT_NEAR(hero.RollingCooldown(), 16.4f, 1e-4f);  // 20 + 0.6 - 6 * 7 / 10
  // Full stamina takes off the whole 6: 20.6 - 6 * 10 / 10 = 14.6. With none left, nothing comes
  // off.
  EXPECT_NEAR(hero.CalculateRollingCooldown(10), 14.6f, 1e-4f);
  EXPECT_NEAR(hero.CalculateRollingCooldown(0), 20.6f, 1e-4f);
}

TEST_F(HeroAttributesTest, ZeroMaxStaminaIsReportedAndLeavesAUsableCooldown) {
  // The cooldown divides stamina by this maximum. With zero the stamina term has to drop out,
  // which leaves 20 + 0.6 = 20.6 rather than an infinity or NaN.
  stats_->heroMaxStamina = 0;
  // Taken before the hero exists, so lines logged by earlier tests cannot satisfy the search
  // below.
  const std::uint64_t logStart = log::NextIndex();
  HeroAttributes& hero = MakeHero(false);
  EXPECT_TRUE(std::isfinite(hero.RollingCooldown()));
  EXPECT_NEAR(hero.RollingCooldown(), 20.6f, 1e-4f);
  bool named = false;
  for (const auto& line : log::Since(logStart))
    named = named || line.text.find("heroMaxStamina") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace lc::test
