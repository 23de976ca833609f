// Characters stay in the level: the dead do not shove the living through walls, and one that
// leaves the level anyway is caught.
#include "engine/core/log.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {
namespace {

class MotorOutOfWorldTest : public MotorTest {
 protected:
  bool LoggedSince(std::uint64_t since, std::string_view text) {
    for (const log::Line& line : log::Since(since))
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }
};

// A corpse is held still, which makes it immovable to the solver: a solid one pushed a player
// standing in it, and with a wall behind squeezed it through the wall and off the floor.
TEST_F(MotorOutOfWorldTest, TheLivingWalkThroughACorpseAndItIsSolidAgainOnceRevived) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0, 0, -2));
  CharacterMotor& enemy = MakeCharacter("Enemy", "Enemy", Vec3(0), false, true);
  Frames(2);
  enemy.gameObject().SendMessage(kOnDead);
  Walk(hero, kForward, 75);  // 4 m/s: through the body and beyond it
  EXPECT_GT(hero.transform().position().z, 1.5f);

  enemy.IsAlive = true;  // as the spawner brings a pooled enemy back
  Frames(1);
  EXPECT_FALSE(enemy.GetComponent<CapsuleCollider>()->isTrigger());
}

// The floor is 60 m wide: a character moved far below it (or to a position that is not a number)
// has left the level. Without a navigation mesh the player goes back to where it last stood and
// an enemy is killed.
TEST_F(MotorOutOfWorldTest, ACharacterThatLeavesTheLevelIsCaughtAndLogged) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(1, 0, 2));
  CharacterMotor& enemy = MakeCharacter("Enemy", "Enemy", Vec3(-3, 0, 0), false, true);
  Frames(5);
  const std::uint64_t before = log::NextIndex();
  hero.transform().SetPosition(Vec3(1, -40, 2));
  enemy.transform().SetPosition(Vec3(std::nanf(""), 0, 0));
  Frames(2);
  EXPECT_NEAR(Magnitude(hero.transform().position() - Vec3(1, 0, 2)), 0.0f, 0.1f);
  EXPECT_TRUE(hero.IsAlive);
  EXPECT_TRUE(LoggedSince(before, "/Hero left the level at (1.0, -"));
  EXPECT_FALSE(enemy.IsAlive);
  EXPECT_TRUE(LoggedSince(before, "/Enemy left the level"));

  // Standing there again, it stays.
  Frames(30);
  EXPECT_NEAR(hero.transform().position().y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace lc::test
