// The character's animator states that carry the dodge and the landing: the roll's end starts
// the slow motion, and a landing plays its sound.
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "tests/game/dodge/dodge_test_world.h"

namespace lc::test {
namespace {

TEST_F(DodgeTest, RollsEndStartsTheSlowMotionAndTheCooldownCountsFromIt) {
  stats_->heroBaseDodgeCooldown = 9.4f;  // RollingCooldown 10 s, as long as in the game
  CharacterMotor& hero = MakeHero(Vec3(0), true);
  HorizontalDodgeUI& button = MakeDodgeButton();
  hero.dodgeMoment = -20;  // ready long ago
  Frames(2);
  Press(kDodgeButton, 2);
  ASSERT_TRUE(hero.inDodge);
  const int traversal = hero.animator->GetLayerIndex("Traversal");

  // Through the roll: no slow motion yet, and the old dodge moment still fills the gauge.
  bool rolled = false;
  while (!hero.canDodge && Time::time() < 5) {
    rolled = rolled || hero.animator->GetCurrentAnimatorStateInfo(traversal).IsName("Rolling");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Step();
  }
  ASSERT_TRUE(rolled);
  ASSERT_TRUE(hero.canDodge);
  EXPECT_FALSE(hero.animator->GetCurrentAnimatorStateInfo(traversal).IsName("Rolling"));
  EXPECT_NEAR(hero.dodgeMoment, Time::time(), 1.5 / 60);
  EXPECT_EQ(Played("event:/Dodge"), 1);
  EXPECT_TRUE(bulletTime_->IsPlaying());

  // The motor holds the slow motion; the gauge starts again from empty at the roll's end and
  // fills in slowed game time.
  Frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), stats_->heroDodgeTimeScale);
  Seconds(2);  // 1 s of game time
  EXPECT_TRUE(hero.inDodge);
  EXPECT_NEAR(button.progress->anchorMax().y, 2 * 1.0f / 10 / 2.2f, 0.01f);
  EXPECT_FALSE(button.dodgeEnabled());
}

TEST_F(DodgeTest, LandingPlaysItsSoundOnce) {
  MakeHero(Vec3(0, 3, 0), true);
  Seconds(0.3f);
  EXPECT_EQ(Played("event:/Land"), 0);  // still falling
  Seconds(2);
  EXPECT_EQ(Played("event:/Land"), 1);
}

}  // namespace
}  // namespace lc::test
