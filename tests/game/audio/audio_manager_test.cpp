/*
 * Checks the audio manager's calls by name against what reaches the null backend: the bus
 * switches, flat and positioned one-shots, instances made without starting, and the calls made
 * when there is no engine. The tests read gains and positions from the record or from a live
 * voice, so the record is cleared wherever a count must cover one batch only.
 */
#include <gtest/gtest.h>

#include "game/audio/audio_manager.h"
#include "tests/game/audio/audio_game_test.h"

namespace lc::test {
namespace {

const char* const k3DEffects[] = {
    "Shot",      "PistolShot", "RifleShot",       "EjectLeaver",    "RechamberLeaver",
    "GunClick",  "Ricochet",   "Critical",        "Land",           "Dodge",
    "DodgeExit", "ComboReset", "PlayerFootsteps", "EnemyFootsteps", "Hit",
    "Jump",      "Death"};

using AudioManagerTest = AudioGameTest;

TEST_F(AudioManagerTest, SfxOffSilencesTheClickAndEveryEffectAndOnRestoresThem) {
  AudioManager& audio = AudioManager::Instance();
  // Clears the record first, so the result holds this batch alone.
  const auto playAll = [&] {
    null().ClearRecord();
    audio.PlaySound("click");
    for (const char* name : k3DEffects) audio.Play3DSound(name, Vec3{1, 0, 5});
    return Plays();
  };
  audio::EventInstance song = audio.GetEventInstance("ClubBeat");
  song.Start();
  // The voice number is kept now because playAll clears the record that holds it.
  const int music = Plays().back().voice;

  audio.SetBus("SFX", false);
  auto silent = playAll();
  // Switching the bus off mutes rather than blocks: the click and the 17 effects still give 18
  // plays, all at gain 0.
  ASSERT_EQ(silent.size(), 1 + std::size(k3DEffects)) << "each still plays, unheard";
  for (const auto& e : silent) EXPECT_EQ(e.gain, 0) << e.path;
  EXPECT_GT(null().voice(music).mix.gain, 0) << "the music bus is not touched";

  audio.SetBus("SFX", true);
  for (const auto& e : playAll()) EXPECT_GT(e.gain, 0) << e.path;
  audio.SetBus("Music", false);
  EXPECT_EQ(null().voice(music).mix.gain, 0);
}

TEST_F(AudioManagerTest, OneShotsAreAddressedByNameInTwoOrThreeDimensions) {
  AudioManager& audio = AudioManager::Instance();
  audio.PlaySound("click");
  audio.Play3DSound("Ricochet", Vec3{4, 1, -2});
  audio.PlaySound("NoSuchSound");
  const auto plays = Plays();
  // The unknown name adds no play and raises no error, so three calls leave two entries.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].path, "event:/click");
  EXPECT_FALSE(plays[0].positioned);
  EXPECT_EQ(plays[1].path, "event:/Ricochet");
  EXPECT_TRUE(plays[1].positioned);
  EXPECT_EQ(plays[1].position, Vec3(4, 1, -2));

  audio::EventInstance made = audio.GetEventInstance("MenuTheme");
  EXPECT_TRUE(made.IsValid());
  EXPECT_FALSE(made.IsPlaying()) << "made without starting";
}

TEST_F(AudioManagerTest, WithoutAnAudioEngineEveryCallDoesNothing) {
  // The accessors of the fixture must not be used after this, as they would go through empty
  // pointers; the local `world` hides the inherited one.
  TearDown();  // the engine goes, and the world with it: make another
  World world;
  AudioManager& alone = AudioManager::Instance();
  alone.PlaySound("click");
  alone.Play3DSound("Shot", Vec3{0});
  alone.SetBus("SFX", false);
  EXPECT_FALSE(alone.GetEventInstance("ClubBeat").IsValid());
}

}  // namespace
}  // namespace lc::test
