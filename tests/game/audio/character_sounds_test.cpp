/*
 * Sends characters the messages that gameplay sends and checks which sound each one answers with,
 * how often and where. Every test gets its character from one helper, which lets it live through a
 * frame and clears the record, so the plays counted afterwards come from the test's own messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/audio/character_sounds.h"
#include "game/motor/motor_messages.h"
#include "tests/game/audio/audio_game_test.h"

namespace lc::test {
namespace {

class CharacterSoundsTest : public AudioGameTest {
 protected:
  GameObject& Character(std::string_view tag, Vec3 at = {2, 0, 3}) {
    GameObject& go = world().CreateObject(std::string(tag));
    go.SetTag(tag);
    go.transform().SetPosition(at);
    go.AddComponent<CharacterSounds>();
    Step();
    null().ClearRecord();
    return go;
  }
};

// Any tag other than the player's gets the enemy footsteps, an untagged object included. Earlier
// characters stay in the world, but the message goes to one object only.
TEST_F(CharacterSoundsTest, FootstepsSoundByWhoseTheyAre) {
  const struct {
    const char* tag;
    const char* event;
  } cases[] = {{"Player", "event:/PlayerFootsteps"},
               {"Enemy", "event:/EnemyFootsteps"},
               {"Untagged", "event:/EnemyFootsteps"}};
  for (const auto& c : cases) {
    GameObject& go = Character(c.tag, {1, 0, 7});
    go.SendMessage(kOnFootstep);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u) << c.tag;
    EXPECT_EQ(plays[0].path, c.event) << c.tag;
    EXPECT_EQ(plays[0].position, Vec3(1, 0, 7)) << c.tag;
  }
}

TEST_F(CharacterSoundsTest, DeathSoundsOncePerLife) {
  GameObject& enemy = Character("Enemy");
  for (int i = 0; i < 3; ++i) enemy.SendMessage(kOnDead);
  EXPECT_EQ(Plays("event:/Death").size(), 1u);

  // Pooled enemies are put away inactive and come back for another life.
  enemy.SetActive(false);
  // Coming back to life is what allows a second death sound; without that a pooled enemy would die
  // silently from its second life on.
  enemy.SetActive(true);
  enemy.SendMessage(kOnDead);
  enemy.SendMessage(kOnDead);
  EXPECT_EQ(Plays("event:/Death").size(), 2u);
}

TEST_F(CharacterSoundsTest, HitSoundsOnlyWhenThisCharacterIsTheTarget) {
  GameObject& enemy = Character("Enemy", {5, 0, 5});
  GameObject& other = world().CreateObject("Other");
  Hit hit;
  hit.Target = &other;
  enemy.SendMessage(kOnHit, hit);
  // A hit with no target must be ignored as well, not taken for this character's own.
  hit.Target = nullptr;
  enemy.SendMessage(kOnHit, hit);
  EXPECT_TRUE(Plays().empty());

  hit.Target = &enemy;
  enemy.SendMessage(kOnHit, hit);
  enemy.SendMessage(kOnJump);
  const auto plays = Plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].path, "event:/Hit");
  EXPECT_EQ(plays[0].position, Vec3(5, 0, 5));
  EXPECT_EQ(plays[1].path, "event:/Jump");
}

TEST_F(CharacterSoundsTest, DelayedSoundWaitsGameTimeAndPlaysWhereTheCharacterIsThen) {
  GameObject& player = Character("Player", {0, 0, 0});
  auto* sounds = player.GetComponent<CharacterSounds>();
  world().SetTimeScale(0.5f);
  sounds->playSound("Land", 0.5f);
  EXPECT_TRUE(Plays().empty());
  // At half speed 50 frames give 50 / 60 × 0.5 = 0.42 s, short of the 0.5 s delay. The 12 below
  // bring it to 0.52 s, so the sound falls after the move.
  Step(50);  // 0.83 s of real time, 0.42 s of game time
  EXPECT_TRUE(Plays().empty());
  player.transform().SetPosition({3, 0, 1});
  Step(12);
  const auto plays = Plays("event:/Land");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].position, Vec3(3, 0, 1));

  sounds->playSound("Jump", 0);
  // A negative delay is treated like zero; both play without a Step.
  sounds->playSound("Jump", -1);
  EXPECT_EQ(Plays("event:/Jump").size(), 2u) << "no delay plays at once";
}

}  // namespace
}  // namespace lc::test
