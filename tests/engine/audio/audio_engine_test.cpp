/*
 * Plays events, snapshots and instances through the audio engine and checks the outcome in the
 * back end behind null(), which exposes each voice's mix and a record of what happened. Sounds age
 * only when the engine is updated by a number of seconds, so a test decides exactly when one ends.
 * Mixer changes are read back without an update, since they must reach voices at once. MakeEngine
 * replaces the engine, and with it the voices, instances and handles in use. The aliases give one
 * fixture several suite names.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_support.h"

namespace lc::audio::testing {
namespace {

using Mixer = AudioEngineTest;

TEST_F(Mixer, MutedBusSilencesEveryOneShotOnItAndUnderIt) {
  engine().PlayOneShot("event:/Beep");
  const float beep = LastPlay().gain;
  // A gain of zero here would make the silence checks below pass without proving anything.
  ASSERT_GT(beep, 0);

  ASSERT_EQ(engine().GetBus("bus:/SFX").SetMute(true), AudioResult::Ok);
  engine().PlayOneShot("event:/Beep");
  EXPECT_EQ(LastPlay().gain, 0) << "2D";
  engine().PlayOneShot("event:/Step", Vec3{3, 0, 4});
  EXPECT_EQ(LastPlay().gain, 0) << "3D";
  EXPECT_TRUE(LastPlay().positioned);
  engine().PlayOneShot("event:/Click");
  EXPECT_EQ(LastPlay().gain, 0) << "a bus under SFX";
  engine().PlayOneShot("event:/Song");
  // The 0.5 is the event's own level, which the mute on SFX leaves alone.
  EXPECT_FLOAT_EQ(LastPlay().gain, 0.5f) << "Music is not under SFX";

  engine().GetBus("bus:/SFX").SetMute(false);
  engine().PlayOneShot("event:/Click");
  EXPECT_FLOAT_EQ(LastPlay().gain, beep);
  // The mute and the unmute are recorded separately and in the order they were made.
  const auto mutes = Entries(RecordKind::BusMute);
  ASSERT_EQ(mutes.size(), 2u);
  EXPECT_EQ(mutes[0].path, "bus:/SFX");
  EXPECT_TRUE(mutes[0].mute);
  EXPECT_FALSE(mutes[1].mute);
}

TEST_F(Mixer, MuteAndVolumeReachSoundsAlreadyPlaying) {
  engine().PlayOneShot("event:/Hum");
  // The index is kept so that later checks look at this same voice and not at a newer play.
  const int voice = LastPlay().voice;
  Bus sfx = engine().GetBus("bus:/SFX");
  sfx.SetMute(true);
  EXPECT_EQ(null().voice(voice).mix.gain, 0);
  EXPECT_TRUE(sfx.GetMute());
  sfx.SetMute(false);
  EXPECT_FLOAT_EQ(null().voice(voice).mix.gain, 1);
  ASSERT_EQ(engine().GetBus("bus:/").SetVolume(0.5f), AudioResult::Ok);
  EXPECT_FLOAT_EQ(null().voice(voice).mix.gain, 0.5f) << "the master bus is every bus's parent";
  // A negative volume is refused with a result code.
  EXPECT_EQ(sfx.SetVolume(-1), AudioResult::OutOfRange);
}

TEST_F(Mixer, SnapshotStartsAndStopsAtOnce) {
  engine().PlayOneShot("event:/Hum");
  const int hum = LastPlay().voice;
  EventInstance pause = engine().CreateInstance("snapshot:/Pause");
  ASSERT_TRUE(pause.IsSnapshot());
  EXPECT_FALSE(pause.IsPlaying()) << "made stopped";

  ASSERT_EQ(pause.Start(), AudioResult::Ok);
  EXPECT_TRUE(pause.IsPlaying());
  EXPECT_FLOAT_EQ(null().voice(hum).mix.gain, 0.25f) << "no fade-in";
  EXPECT_FLOAT_EQ(null().voice(hum).mix.lowpassHz, 800);
  // A sound started while the snapshot is on gets the same levels as one that was already playing.
  engine().PlayOneShot("event:/Beep");
  EXPECT_FLOAT_EQ(LastPlay().gain, 0.25f);
  EXPECT_FLOAT_EQ(LastPlay().lowpassHz, 800);
  engine().PlayOneShot("event:/Song");
  EXPECT_FLOAT_EQ(LastPlay().gain, 0.5f) << "Music is not in the snapshot";

  ASSERT_EQ(pause.Stop(), AudioResult::Ok);
  EXPECT_FALSE(pause.IsPlaying());
  EXPECT_FLOAT_EQ(null().voice(hum).mix.gain, 1) << "no fade-out";
  // A cutoff of 0 means that no filter is applied.
  EXPECT_EQ(null().voice(hum).mix.lowpassHz, 0);
  engine().PlayOneShot("event:/Beep");
  EXPECT_FLOAT_EQ(LastPlay().gain, 1);

  const auto starts = Entries(RecordKind::SnapshotStart), stops = Entries(RecordKind::SnapshotStop);
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(starts[0].path, "snapshot:/Pause");
}

TEST_F(Mixer, SnapshotIntensityScalesItsLevels) {
  engine().PlayOneShot("event:/Hum");
  const int hum = LastPlay().voice;
  EventInstance pause = engine().CreateInstance("snapshot:/Pause");
  pause.Start();
  ASSERT_EQ(pause.SetParameter("Intensity", 0.5f), AudioResult::Ok);
  // The gain is blended linearly from 1 towards the snapshot's 0.25: 1 - 0.5 * 0.75 = 0.625. The
  // cutoff is blended by ratio instead, so half-way is the geometric mean of 22050 and 800, which
  // is 4200 Hz.
  EXPECT_FLOAT_EQ(null().voice(hum).mix.gain, 0.625f);
  // Half-way between no filter and 800 Hz, in octaves.
  EXPECT_NEAR(null().voice(hum).mix.lowpassHz, std::sqrt(22050.0f * 800), 1);
  EXPECT_EQ(pause.SetParameter("Intensity", 2), AudioResult::OutOfRange);
  // Snapshots do not know Volume, although the event instance in a later test accepts it.
  EXPECT_EQ(pause.SetParameter("Volume", 1), AudioResult::UnknownParameter);
  pause.Release();
  EXPECT_FLOAT_EQ(null().voice(hum).mix.gain, 1) << "releasing a snapshot takes it off";
}

using Instances = AudioEngineTest;

TEST_F(Instances, EventPlaysToItsEndOrUntilStopped) {
  EventInstance beep = engine().CreateInstance("event:/Beep");
  ASSERT_TRUE(beep.IsValid());
  EXPECT_EQ(beep.path(), "event:/Beep");
  EXPECT_FALSE(beep.IsPlaying());
  EXPECT_TRUE(null().record().empty()) << "creating plays nothing";

  beep.Start();
  EXPECT_FALSE(LastPlay().oneShot);
  engine().Update(0.3f);
  EXPECT_TRUE(beep.IsPlaying());
  // The two updates add up to 0.55 s, just past the end of the sample.
  engine().Update(0.25f);
  EXPECT_FALSE(beep.IsPlaying()) << "the 0.5 s sample has ended";
  ASSERT_EQ(Entries(RecordKind::Stop).size(), 1u);
  EXPECT_EQ(Entries(RecordKind::Stop)[0].reason, StopReason::Finished);

  // An instance whose sound has finished can be started again; its earlier Stop entry remains in
  // the record, so the new one is looked up at the back.
  beep.Start();
  beep.Stop();
  EXPECT_FALSE(beep.IsPlaying()) << "stops at once";
  EXPECT_EQ(Entries(RecordKind::Stop).back().reason, StopReason::Stopped);
  EXPECT_EQ(engine().voicesInUse(), 0);
}

// Release ends the handle at once but not necessarily the voice: a sound that ends by itself may
// play out, while a loop is cut because no handle is left to stop it.
TEST_F(Instances, ReleasedInstanceIsGoneButItsSoundEnds) {
  EventInstance beep = engine().CreateInstance("event:/Beep");
  beep.Start();
  ASSERT_EQ(beep.Release(), AudioResult::Ok);
  EXPECT_FALSE(beep.IsValid());
  EXPECT_EQ(beep.Start(), AudioResult::InvalidHandle);
  EXPECT_EQ(beep.Stop(), AudioResult::InvalidHandle);
  EXPECT_EQ(engine().voicesInUse(), 1) << "a released one-shot plays out";
  engine().Update(0.6f);
  EXPECT_EQ(engine().voicesInUse(), 0);

  EventInstance hum = engine().CreateInstance("event:/Hum");
  hum.Start();
  hum.Release();
  EXPECT_EQ(engine().voicesInUse(), 0) << "a released loop would play for ever";
  EXPECT_EQ(Entries(RecordKind::Stop).back().reason, StopReason::Released);
}

TEST_F(Instances, PoolOfInstancesIsFixed) {
  AudioEngine::Options options;
  options.instances = 2;
  MakeEngine(options);
  EventInstance a = engine().CreateInstance("event:/Beep");
  // The handle is a temporary that goes away at once, yet its slot stays taken: dropping a handle
  // does not release the instance. Events and snapshots share the one pool.
  ASSERT_TRUE(engine().CreateInstance("snapshot:/Pause").IsValid());
  EXPECT_FALSE(engine().CreateInstance("event:/Beep").IsValid());
  a.Release();
  EXPECT_TRUE(engine().CreateInstance("event:/Beep").IsValid()) << "a released slot is reused";
}

TEST_F(Instances, LoopingStreamLoadsAtFirstPlayAndKeepsPlaying) {
  EventInstance song = engine().CreateInstance("event:/Song");
  ASSERT_EQ(song.Start(), AudioResult::Ok);
  engine().Update(10);
  EXPECT_TRUE(song.IsPlaying());
  ASSERT_EQ(song.SetParameter("Volume", 0.5f), AudioResult::Ok);
  // The instance's Volume multiplies the event's own level: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(null().voice(LastPlay().voice).mix.gain, 0.25f);
}

TEST_F(Instances, HandlesFromAnEarlierEngineNeverMatch) {
  EventInstance old = engine().CreateInstance("event:/Beep");
  Bus oldBus = engine().GetBus("bus:/SFX");
  MakeEngine(AudioEngine::Options{});
  EventInstance fresh = engine().CreateInstance("event:/Beep");  // the same slot
  ASSERT_TRUE(fresh.IsValid());
  EXPECT_FALSE(old.IsValid());
  EXPECT_EQ(old.Start(), AudioResult::InvalidHandle);
  EXPECT_FALSE(oldBus.IsValid());
  EXPECT_EQ(oldBus.SetMute(true), AudioResult::InvalidHandle);
  // The call through the old handle must not have muted the bus of the same name in the new
  // engine.
  EXPECT_FALSE(engine().GetBus("bus:/SFX").GetMute());
}

using Voices = AudioEngineTest;

TEST_F(Voices, BusyPoolGivesTheOldestLowestPriorityVoiceAway) {
  AudioEngine::Options options;
  options.voices = 3;
  MakeEngine(options);
  EventInstance first = engine().CreateInstance("event:/Beep");
  first.Start();
  engine().PlayOneShot("event:/Beep");
  engine().PlayOneShot("event:/Beep");
  ASSERT_EQ(engine().voicesInUse(), 3);

  // All three voices hold Beep, which ranks above Low, so there is none to take.
  EXPECT_EQ(engine().PlayOneShot("event:/Low"), AudioResult::NoVoice);
  EXPECT_EQ(engine().PlayOneShot("event:/Beep"), AudioResult::Ok) << "equal priority steals";
  EXPECT_FALSE(first.IsPlaying()) << "the oldest lost its voice";
  EXPECT_EQ(Entries(RecordKind::Stop).back().reason, StopReason::Stolen);

  // Three plays are needed to push out the remaining Beeps, one voice each.
  engine().PlayOneShot("event:/High");
  engine().PlayOneShot("event:/High");
  engine().PlayOneShot("event:/High");
  EXPECT_EQ(engine().PlayOneShot("event:/Beep"), AudioResult::NoVoice)
      << "every voice holds a higher priority";
}

TEST_F(Voices, PitchChangesHowLongASoundLasts) {
  EventInstance slow = engine().CreateInstance("snapshot:/Slow");
  slow.Start();
  engine().PlayOneShot("event:/Beep");  // 0.5 s of sample at half speed
  EXPECT_FLOAT_EQ(LastPlay().pitch, 0.5f);
  // At half pitch the sample lasts 0.5 / 0.5 = 1 s, so it still sounds at 0.9 s and is over at
  // 1.05 s.
  engine().Update(0.9f);
  EXPECT_EQ(engine().voicesInUse(), 1);
  engine().Update(0.15f);
  EXPECT_EQ(engine().voicesInUse(), 0);
}

TEST_F(Voices, VariationIsSeededBoundedAndNeverRepeatsASample) {
  const auto draw = [&] {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < 40; ++i) {
      engine().PlayOneShot("event:/Varied");
      out.emplace_back(LastPlay().gain, LastPlay().pitch);
      engine().Update(3);
    }
    return out;
  };
  const auto a = draw();
  std::set<float> gains;
  for (const auto& [gain, pitch] : a) {
    EXPECT_GE(gain, 0.4f);
    EXPECT_LE(gain, 0.6f);
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LE(pitch, 1.1f);
    gains.insert(gain);
  }
  EXPECT_GT(gains.size(), 30u) << "it varies";
  // No real buffer has this index, so the first comparison passes.
  int buffer = -1;
  for (int i = 0; i < 10; ++i) {
    engine().PlayOneShot("event:/Varied");
    const int next = null().voice(LastPlay().voice).start.buffer;
    EXPECT_NE(next, buffer) << "the same sample twice running";
    buffer = next;
  }
  // The loop above has moved the random sequence on, so only a new engine can replay it from its
  // start and match the first draw.
  MakeEngine(AudioEngine::Options{});
  EXPECT_EQ(draw(), a) << "the same seed, the same variations";
}

TEST_F(Mixer, UnknownPathsAnswerAndWarnOnce) {
  // Marks the place in the log, so that lines written by earlier tests are not counted.
  const auto since = log::NextIndex();
  EXPECT_EQ(engine().PlayOneShot("event:/Nope"), AudioResult::NotFound);
  EXPECT_EQ(engine().PlayOneShot("event:/Nope"), AudioResult::NotFound);
  EXPECT_EQ(engine().PlayOneShot("snapshot:/Pause"), AudioResult::WrongKind);
  // The prefix is part of the lookup: Pause exists as a snapshot but not as an event.
  EXPECT_EQ(engine().PlayOneShot("event:/Pause"), AudioResult::NotFound);
  EXPECT_FALSE(engine().CreateInstance("snapshot:/Beep").IsValid());
  Bus none = engine().GetBus("bus:/Nope");
  EXPECT_EQ(none.SetMute(true), AudioResult::InvalidHandle);
  int nope = 0;
  for (const auto& line : log::Since(since))
    nope += line.text.find("\"event:/Nope\"") != std::string::npos;
  EXPECT_EQ(nope, 1);
  // Failed calls leave no trace in the record, the refused mute included.
  EXPECT_TRUE(null().record().empty());
}

TEST_F(Mixer, ListenerFollowsTheObjectTaggedAudioListener) {
  World world;
  AudioSystem system(engine());
  world.AddSystem(system);
  GameObject& camera = world.CreateObject("Camera");
  camera.SetTag("AudioListener");
  camera.transform().SetPosition({1, 2, 3});
  camera.transform().SetEulerAngles({0, 90, 0});
  world.Step(1.0f / 60);
  EXPECT_EQ(null().listenerPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(null().listenerForward().x, 1, 1e-5f) << "turned right, it faces +X";

  camera.transform().SetPosition({4, 0, 0});
  engine().PlayOneShot("event:/Beep");
  world.Step(1.0f / 60);
  EXPECT_EQ(null().listenerPosition(), Vec3(4, 0, 0));
  // With the step above this makes 31 / 60 s, about 0.517 s, enough to outlast the 0.5 s sample.
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
  EXPECT_EQ(engine().voicesInUse(), 0) << "the system advances the engine each frame";
  // system is declared after world and so is destroyed first; taking it out here keeps the world
  // from referring to an object that is gone.
  world.RemoveSystem(system);
}

}  // namespace
}  // namespace lc::audio::testing
